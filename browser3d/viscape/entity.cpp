/*
 * Moves a member's figure towards its target and keeps track of which of its two models can be
 * shown, the default or the member's own. Advance() yields one placement per call, for the model
 * that ShownId() picks, and OnLoaded() changes that choice as models arrive. An id of 0 stands for
 * no model throughout.
 */
#include "browser3d/viscape/entity.h"

#include <algorithm>
#include <cmath>

#include "browser3d/viscape/conversions.h"
#include "control/app/trace.h"

namespace korvo {
namespace {

/** A move that is no longer than this on any axis is made at once. */
constexpr float kShortMove = 0.5F;

}  // namespace

viscape::EntityId CKorvoVisEntity::ShownId() const {
  if (flags.Has(kEntityAvatarLoaded)) return avatarId;
  return flags.Has(kEntityDefaultLoaded) ? defaultId : 0;
}

void CKorvoVisEntity::SetVisible(bool visible) {
  flags.Clear(kEntityVisible);
  // The show state is marked for sending either way, so that hiding is passed on as well as
  // showing.
  flags.Set(visible ? kEntityVisible | kEntitySendShowState : kEntitySendShowState);
}

viscape::EntityPlacement CKorvoVisEntity::Advance(bool jump) {
  const float dx = target.x - current.x;
  const float dy = target.y - current.y;
  const float dz = target.z - current.z;
  const bool far = std::max({std::abs(dx), std::abs(dy), std::abs(dz)}) > kShortMove;

  // Starts as the target, so whatever is not stepped below, such as the angle, takes its final
  // value at once.
  WorldPose next = target;
  if (!jump && far && step < kLastStep) {
    // Dividing what remains by the steps left keeps the strides equal: with 4 left, a distance of
    // 8 gives 2, then 6 / 3 is 2 again. The counter is not reset here, so a new move needs that
    // done elsewhere.
    const auto stepsLeft = static_cast<float>(kMoveSteps - step++);
    next.x = current.x + dx / stepsLeft;
    next.y = current.y + dy / stepsLeft;
    next.z = current.z + dz / stepsLeft;
  } else {
    flags.Clear(kEntityMoving);
  }
  current = next;
  return {ShownId(), ToPlacement(current)};
}

// Returns the default model once the member's own has replaced it, or 0 when nothing was replaced.
viscape::EntityId CKorvoVisEntity::OnLoaded(viscape::EntityId id, bool failed) {
  if (failed) {
    TraceMessage("CKorvoVisCtrl::avatar <%s> loading failed\n", name.c_str());
    // Or the next member with this model would take over one that shows nothing.
    (id == avatarId ? avatarId : defaultId) = 0;
    return 0;
  }
  flags.Set(kEntitySendShowState | kEntityMoving);
  // A default that arrives after the member's own model is only noted, as ShownId() prefers the
  // other.
  if (id == defaultId) {
    if (!flags.Has(kEntityAvatarLoaded))
      TraceMessage("CKorvoVisCtrl::default avatar <%s> loading complete\n", name.c_str());
    flags.Set(kEntityDefaultLoaded);
    return 0;
  }
  flags.Set(kEntityAvatarLoaded);
  TraceMessage("CKorvoVisCtrl::avatar <%s> loading complete\n", name.c_str());
  return flags.Has(kEntityDefaultLoaded) ? defaultId : 0;
}

CKorvoVisEntity* VisEntityList::FindLive(ModelKey key) {
  for (CKorvoVisEntity& entity : entities)
    if (entity.key == key && entity.IsLive()) return &entity;
  return nullptr;
}

CKorvoVisEntity* VisEntityList::FindById(viscape::EntityId id) {
  // Entities without a model hold 0, so a search for it would find an unrelated one.
  if (id == 0) return nullptr;
  for (CKorvoVisEntity& entity : entities)
    if (entity.avatarId == id || entity.defaultId == id) return &entity;
  return nullptr;
}

}  // namespace korvo
