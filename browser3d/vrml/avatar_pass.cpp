// What is done for each avatar at a tick: reading its state from the model, and bringing its nodes in line.

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {
namespace {

/** Seconds between the starts of the avatars that move in one pass. */
constexpr double kStagger = 0.025;
/** Seconds after which an avatar that stands still is put in its place again. */
constexpr double kIdleTime = 10;

}  // namespace

void CKorvo3dCtrl::UpdateAvatarState(AvatarEntry& entry) {
  const ModelKey key = entry.handle;
  if (entry.flags.Has(AVF_PREDELETE)) return;
  const auto is = [this, key](std::uint32_t flags) { return m_objectList->TestHandleFlag(key, flags); };

  if (is(kHandleLocate)) entry.flags.Set(AVF_BEAM);
  bool changed = is(kHandleLocate | kHandleMoved);
  if (changed) m_objectList->ClearHandleFlag(key, kHandleLocate | kHandleMoved);

  if (!entry.flags.Has(AVF_PLACED) && is(kHandleInsideHorizon)) {
    changed = true;
  } else if (entry.flags.Has(AVF_VISIBLE)) {
    if (is(kHandleOutsideHorizon)) entry.SetVisible(false);
  } else if (is(kHandleInsideHorizon) && !is(kHandleIgnored)) {
    entry.SetVisible(true);
    changed = true;
  }

  if (WorldPose pose; changed) {
    if (m_objectList->GetAvatarPosition(key, pose)) entry.target = ScenePose::From(pose);
    entry.flags.Set(entry.flags.Has(AVF_VISIBLE) ? AVF_PLACED | AVF_MOVE : AVF_PLACED);
  }
  ReportHover(key, entry.flags);
}

void CKorvo3dCtrl::ProcessAvatars(double now) {
  int moved = 0;
  for (auto& [key, entry] : m_avatars) {
    if (entry.flags.Has(AVF_PREDELETE)) {
      FreeAvatar(entry);
      continue;
    }
    if (entry.flags.Has(AVF_PLACED)) BuildAvatar(entry);
    if (!entry.flags.Has(AVF_IN_SCENE)) continue;

    AnimateAvatar(entry, now);
    if (IsDueForReset(entry, now)) {
      ResetAvatar(entry);
      continue;
    }
    if (entry.flags.Take(AVF_MOVE)) {
      MoveAvatar(entry, now, moved++);
    } else if (entry.flags.Has(AVF_VISIBLE) && now - entry.lastMoveTime > kIdleTime) {
      // Without its clock, for a glide on the spot would keep the browser busy with frames that show nothing
      // new.
      entry.Place();
      entry.lastMoveTime = now;
    }
    entry.SendChatLines();
  }
}

void CKorvo3dCtrl::FreeAvatar(AvatarEntry& entry) {
  TraceMessage("VRML: predeleting avatar %s with handle %d \n", entry.name.c_str(), entry.handle);
  ReleaseAvatar(entry);
  entry.flags = AVF_FREE;
  if (AvatarEntry* twin = FindNewAvatar(entry.handle)) {
    TraceMessage("VRML: predeleting new avatar %s with handle %d \n", entry.name.c_str(), entry.handle);
    ReleaseAvatar(*twin);
    m_newAvatars.erase(entry.handle);
  }
}

/** Takes whichever steps are due on the way from nothing to the member's own model. */
void CKorvo3dCtrl::BuildAvatar(AvatarEntry& entry) {
  if (!entry.nodes.node && PrepareAvatarWrapper(entry)) {
    AddToScene(entry.nodes.node, m_sharedZone.avatars);
    TraceMessage("VRML: add avatar %s with handle %d to VRML scene \n", entry.name.c_str(), entry.handle);
    entry.flags.Clear(AVF_RESET);
    entry.flags.Set(AVF_IN_SCENE);
    entry.ShowOrHide();
    entry.Place();
  }
  if (entry.flags.Has(AVF_IN_SCENE) && !entry.flags.Has(AVF_INLINE_MADE) && !entry.urls[0].empty()) {
    entry.flags.Set(AVF_INLINE_MADE);
    CreateAvatarInline(entry);
  }
  if (entry.flags.Has(AVF_REPLACE)) SwapInModel(entry);
}

void CKorvo3dCtrl::SwapInModel(AvatarEntry& entry) {
  TraceMessage("VRML: replace avatar %s with handle %d\n", entry.name.c_str(), entry.handle);
  AvatarEntry* twin = FindNewAvatar(entry.handle);
  if (!twin) return TraceMessage("ERROR: avatar not found in m_newAvatars\n");
  twin->nodes.children_changed.Unadvise();
  if (entry.flags.Take(AVF_WRAP)) CreateAvatarWrapper(*twin, false);
  ReplaceAvatar(entry, *twin);
  entry.flags.Clear(AVF_REPLACE);
  m_newAvatars.erase(entry.handle);
}

void CKorvo3dCtrl::AnimateAvatar(AvatarEntry& entry, double now) {
  if (entry.flags.Take(AVF_SHOW_CHANGED)) {
    entry.ShowOrHide();
    if (entry.flags.Has(AVF_VISIBLE)) entry.Place();
    entry.flags.Clear(AVF_MOVE);
  }
  if (entry.flags.Take(AVF_BEAM)) BeamToAvatar(entry);
  const std::optional<int> gesture = std::exchange(entry.gesture, std::nullopt);
  if (gesture && entry.flags.Has(AVF_VISIBLE)) entry.PlayGesture(*gesture, now);
}

bool CKorvo3dCtrl::IsDueForReset(const AvatarEntry& entry, double now) const {
  return !entry.flags.Has(AVF_VISIBLE | AVF_MOVE | AVF_RESET) && entry.flags.Has(AVF_INLINE_MADE) &&
         now - entry.lastMoveTime > m_avatarResetTime && !m_newAvatars.contains(entry.handle);
}

/** Gives back the nodes of an avatar that has long been out of sight. */
void CKorvo3dCtrl::ResetAvatar(AvatarEntry& entry) {
  TraceMessage("VRML: reset avatar %s with handle %d\n", entry.name.c_str(), entry.handle);
  ReleaseAvatar(entry);
  entry.Reset();
}

void CKorvo3dCtrl::MoveAvatar(AvatarEntry& entry, double startTime, int index) const {
  if (entry.CanGlide() && !m_sceneHeld) {
    entry.PlanGlide();
  } else {
    entry.Place();
  }
  entry.StartClock(startTime + kStagger * index);
}

void CKorvo3dCtrl::BeamToAvatar(AvatarEntry& entry) const {
  BeamTo(entry.target);
  if (entry.flags.Has(AVF_VISIBLE)) return;
  entry.flags.Set(AVF_VISIBLE);
  entry.ShowOrHide();
  entry.Place();
}

}  // namespace korvo
