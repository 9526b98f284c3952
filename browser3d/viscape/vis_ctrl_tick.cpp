// The bridge's share of every main-loop cycle.

#include <cmath>
#include <utility>

#include "browser3d/viscape/conversions.h"
#include "browser3d/viscape/vis_ctrl.h"
#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr os::Ticks kPositionIntervalMs = 300;
// Only a position that differs from the last goes out, and it may be lost. So one that the others must not
// miss is sent several times, with a slight turn to and fro.
constexpr int kFirstPositions = 10;
constexpr float kFirstPositionTurn = 0.04F;
constexpr float kBeamTurns[] = {0, 0.2F, 0};

constexpr float kBeamDistance = 3;
constexpr std::string_view kChatGroupPrefix = "chatgroup_";

WorldPose FacingFromInFront(const WorldPose& target) {
  return {
      .x = target.x + kBeamDistance * std::sin(target.angle),
      .y = target.y,
      .z = target.z + kBeamDistance * std::cos(target.angle),
      .angle = static_cast<float>(target.angle + (target.angle > 0 ? -kViscapeHalfTurn : kViscapeHalfTurn))};
}

void TracePose(const char* what, const WorldPose& pose) {
  TraceMessage("%s %f, %f, %f, %f \n", what, pose.x, pose.y, pose.z, pose.angle);
}

void PassOnTrigger(CKorvoObjectList& model, const std::string& entry) {
  if (!entry.starts_with(kChatGroupPrefix)) return model.SendPublicCommand(CHATCMD_GESTURE, entry);
  const std::string group = entry.substr(0, entry.find(kTriggerSeparator)).substr(kChatGroupPrefix.size());
  const bool join = entry.ends_with('1');
  TraceMessage("CKorvoVisCtrl:%s chatgroup %s\n", join ? "join" : "leave", group.c_str());
  model.SendMessage(join ? WM_KORVO_UI_JOINGROUP : WM_KORVO_UI_LEAVECHAT, 0, group);
}

}  // namespace

void CKorvoVisCtrl::OnTick() {
  if (model_ == nullptr || !TryConnect() || !worldReady_ || !IsConnected()) return;
  // Whatever the model sends can end in a dialog, and the bridge may be replaced behind it.
  const HWND self = GetSafeHwnd();
  CKorvoObjectList& model = *model_;
  SendOwnPosition();
  if (!IsWindow(self)) return;
  const ModelKey beam = UpdateAvatarEntities();
  for (const std::string& entry : std::exchange(receivedTriggers_, {})) PassOnTrigger(model, entry);
  if (beam != 0 && IsWindow(self)) BeamTo(beam);
}

void CKorvoVisCtrl::SendOwnPosition() {
  if (viewpointMoved_) {
    if (os::NowTicks() - ownPoseSent_ <= kPositionIntervalMs) return;
    ownPoseSent_ = os::NowTicks();
    viewpointMoved_ = false;
  } else {
    if (!ownPoseKnown_ || firstPositionsSent_ >= kFirstPositions) return;
    ownPose_.angle += ++firstPositionsSent_ % 2 == 1 ? -kFirstPositionTurn : kFirstPositionTurn;
    if (firstPositionsSent_ == 1) TracePose("CKorvoVisCtrl:sending first camera position", ownPose_);
  }
  model_->SetMyPosition(ownPose_);
}

/** Returns the member to beam to, or 0. */
ModelKey CKorvoVisCtrl::UpdateAvatarEntities() {
  ModelKey beam = 0;
  std::unique_lock lock(list_.mutex);
  for (CKorvoVisEntity& entity : list_.entities) {
    if (entity.IsLive() && model_->HasHandle(entity.key) && UpdateAvatarEntity(entity, lock))
      beam = entity.key;
  }
  return beam;
}

/** True when the user is to be beamed to this member. */
bool CKorvoVisCtrl::UpdateAvatarEntity(CKorvoVisEntity& entity, std::unique_lock<std::mutex>& lock) {
  const auto is = [&](CKorvoHandleFlag flag) { return model_->TestHandleFlag(entity.key, flag); };
  const bool beam = is(kHandleLocate) || (entity.flags.Has(kEntityBeamWaiting) && entity.ShownId() != 0);
  const bool moved = is(kHandleMoved);
  const bool visible = entity.flags.Has(kEntityVisible);
  const bool appears = !visible && is(kHandleInsideHorizon) && !is(kHandleIgnored);
  model_->ClearHandleFlag(entity.key, kHandleLocate | kHandleMoved);

  if (beam || moved || appears) {
    // The network library's lock comes before ours: it is held when the model's notifications arrive.
    WorldPose target = entity.target;
    lock.unlock();
    model_->GetAvatarPosition(entity.key, target);
    lock.lock();
    entity.target = target;
    entity.step = moved && !appears ? 0 : CKorvoVisEntity::kLastStep;
    entity.flags.Set(kEntityToCreate | kEntityMoving);
  }
  if (beam) entity.flags.Clear(kEntityBeamWaiting);
  if (appears || (visible && is(kHandleOutsideHorizon))) entity.SetVisible(appears);
  return beam;
}

void CKorvoVisCtrl::BeamTo(ModelKey key) {
  std::unique_lock lock(list_.mutex);
  CKorvoVisEntity* entity = list_.FindLive(key);
  if (entity == nullptr || !worldReady_) return;
  const WorldPose pose = ownPose_ = FacingFromInFront(entity->target);
  std::optional<viscape::EntityPlacement> jump;
  if (entity->ShownId() != 0) {
    jump = entity->Advance(/*jump=*/true);
    TracePose("CKorvoVisCtrl::beam to avatar at", entity->target);
    TracePose("CKorvoVisCtrl::own position at", pose);
    if (!entity->flags.Has(kEntityVisible)) entity->SetVisible(true);
  } else {
    entity->flags.Set(kEntityBeamWaiting);
  }
  lock.unlock();

  CKorvoObjectList& model = *model_;
  if (jump) viscape::SendRecord(viscape_, GetSafeHwnd(), viscape::kPlaceEntity, *jump);
  viscape::SendRecord(viscape_, GetSafeHwnd(), viscape::kPlaceViewpoint, ToPlacement(pose));
  for (const float turn : kBeamTurns) {
    WorldPose turned = pose;
    turned.angle += turn;
    model.SetMyPosition(turned);
  }
}

}  // namespace korvo
