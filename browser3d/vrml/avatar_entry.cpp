/*
 * Drives one avatar through the event fields of its VRML nodes. Binding fills `nodes` from a
 * wrapper or from the model's own interface, and later calls write to whatever was found. Showing
 * and moving take two steps: flags and `target` say what is wanted, then a pass of the control has
 * the nodes follow and `target` becomes `current`. A glide is laid by PlanGlide and set going by
 * StartClock.
 */
#include "browser3d/vrml/avatar_entry.h"

#include <utility>

#include "browser3d/vrml/templates.h"
#include "control/app/trace.h"

namespace korvo {
namespace {

/** These may have gaps. Beyond them, the first that is missing is the end. */
constexpr int kStandardGestures = 8;
constexpr std::size_t kMostChatLines = 10;

// Between these fractions of a glide, the next one goes on from where the avatar is seen.
constexpr float kGlideBegun = 0.1F;
constexpr float kGlideEnding = 0.9F;
constexpr float kHalfway = 0.5F;
constexpr std::size_t kGlideKeys = 3;  // the start, the middle key and the end of the wrapper's glide
constexpr int kMiddleKey = 1;

mv3d::Vec3 Midpoint(const mv3d::Vec3& a, const mv3d::Vec3& b) {
  return {a.x + (b.x - a.x) * kHalfway, a.y + (b.y - a.y) * kHalfway, a.z + (b.z - a.z) * kHalfway};
}

}  // namespace

// The wrapper itself is not stored here, because the caller still needs the old node to put into
// the returned LOD. Without the path, `set_keyValue` stays empty, so CanGlide says no and moves
// become jumps.
mv3d::NodePtr AvatarEntry::BindWrapper(const mv3d::NodePtr& wrapper, mv3d::EventOutObserver& observer) {
  const mv3d::NodePtr chooser = ChildOf(wrapper);
  const mv3d::NodePtr transform = ChildOf(chooser, 0, "choice_changed");
  if (!chooser || !transform) {
    TraceMessage(
        "VRML: failed to access %s for avatar wrapper %s with handle %d%s\n Avatar will not be visible\n",
        chooser ? "Transform" : "setChildren", name.c_str(), handle, chooser ? " " : "");
    return nullptr;
  }
  nodes.set_whichChoice = chooser->getEventIn("set_whichChoice");
  nodes.translation = transform->getEventIn("set_translation");
  nodes.rotation = transform->getEventIn("set_rotation");
  WatchPointer(ChildOf(transform, kWrapperTouch), observer);

  const mv3d::NodePtr clock = ChildOf(transform, kWrapperTime);
  nodes.set_enabled = EventInOf(clock, "set_enabled");
  nodes.set_startTime = EventInOf(clock, "set_startTime");
  nodes.set_stopTime = EventInOf(clock, "set_stopTime");
  nodes.fraction_changed = EventOutOf(clock, "fraction_changed");

  const mv3d::NodePtr path = ChildOf(transform, kWrapperPositions);
  nodes.set_key = EventInOf(path, "set_key");
  nodes.set_keyValue = EventInOf(path, "set_keyValue");
  nodes.value_changed = EventOutOf(path, "value_changed");
  if (!clock || !path) {
    TraceMessage(
        "VRML: failed to access interpolation for avatar for %s with handle %d\n"
        " movement cannot be interpolated\n",
        name.c_str(), handle);
  }
  return ChildOf(ChildOf(transform, kWrapperCullGroup));
}

bool AvatarEntry::BindModel(const mv3d::NodePtr& model, mv3d::EventOutObserver& observer) {
  if (!model->getEventOut("isAvatar").getValue<bool>()) return false;
  // Comes before the check of the three fields below, so a model that lacks them and ends up in a
  // wrapper still keeps its gestures: BindWrapper does not touch them.
  BindGestures(model);
  if (!name.empty()) model->getEventIn("set_nickname").setValue(name);

  const mv3d::EventIn position = model->getEventIn("set_position");
  const mv3d::EventIn rotation = model->getEventIn("set_rotation");
  const mv3d::EventIn choice = model->getEventIn("set_whichChoice");
  if (!position || !rotation || !choice) return false;
  nodes.translation = position;
  nodes.rotation = rotation;
  nodes.set_whichChoice = choice;
  WatchPointer(model, observer);
  return true;
}

void AvatarEntry::BindGestures(const mv3d::NodePtr& model) {
  nodes.gestures.clear();
  for (int number = 1; number <= kGestureCount; ++number) {
    mv3d::EventIn slot = model->getEventIn("set_gesture" + std::to_string(number));
    // A gap among the first eight is stored as an empty slot, to keep number n at index n - 1.
    // With 1 to 3 and 9 present, the list has nine entries, of which indices 3 to 7 are empty.
    if (!slot && number > kStandardGestures) break;
    nodes.gestures.push_back(std::move(slot));
  }
  nodes.set_gesture = model->getEventIn("set_gesture");
  nodes.set_chatGesture = model->getEventIn("set_chatGesture");
}

void AvatarEntry::WatchPointer(const mv3d::NodePtr& sensor, mv3d::EventOutObserver& observer) {
  nodes.isOver.Advise(EventOutOf(sensor, "isOver"), observer, {EVC_TOUCH, handle});
  nodes.touchTime.Advise(EventOutOf(sensor, "touchTime"), observer, {EVC_TOUCH, handle});
}

void AvatarEntry::Unadvise() {
  TraceMessage("%p AvatarEntry::Unadvise(CKOBrowserObserver) \n", static_cast<void*>(this));
  for (Subscription* each : {&nodes.isOver, &nodes.touchTime, &nodes.children_changed}) each->Unadvise();
}

void AvatarEntry::Clear() {
  TraceMessage("%p AvatarEntry::Clear(CKOBrowserObserver) releaseCom = %d \n", static_cast<void*>(this), 1);
  std::exchange(nodes, {}).set_enabled.setValue(false);
}

void AvatarEntry::TakeNodes(AvatarEntry& other) { nodes = std::exchange(other.nodes, {}); }

void AvatarEntry::Reset() {
  // Drops AVF_PLACED, AVF_IN_SCENE and AVF_INLINE_MADE too, so the position is read and the nodes
  // are built anew. The angle survives, since kUnknownAngle in it marks an avatar that was never
  // placed.
  flags = AVF_RESET;
  current = {{}, {0, 1, 0, current.rotation.angle}};
  chatLines.clear();
}

void AvatarEntry::SetVisible(bool visible) {
  flags.Clear(AVF_VISIBLE);
  flags.Set(visible ? AVF_VISIBLE | AVF_SHOW_CHANGED : AVF_SHOW_CHANGED);
}

void AvatarEntry::ShowOrHide() const { nodes.set_whichChoice.setValue(flags.Has(AVF_VISIBLE) ? 0 : -1); }

void AvatarEntry::Place() {
  // Or the clock's next tick would slide it back along its last glide.
  nodes.set_keyValue.setValue(mv3d::MFVec3f(kGlideKeys, target.position));
  nodes.translation.setValue(target.position);
  TakeTargetPose();
}

void AvatarEntry::PlanGlide() {
  const float fraction = nodes.fraction_changed.getValue(kHalfway);
  // A glide under way is finished first: at fraction 0.7 the middle key becomes 0.3, so the avatar
  // reaches the old target in the first 30 percent of the new glide and has the other 70 for the
  // new leg.
  const bool underWay = fraction > kGlideBegun && fraction < kGlideEnding && nodes.value_changed;
  const mv3d::Vec3 from = underWay ? nodes.value_changed.getValue<mv3d::Vec3>() : current.position;
  const mv3d::Vec3 via = underWay ? current.position : Midpoint(from, target.position);
  nodes.set_keyValue.setValue(mv3d::MFVec3f{from, via, target.position});
  nodes.set_key.set1Value(kMiddleKey, underWay ? 1 - fraction : kHalfway);
  TakeTargetPose();
}

/** Turning is never gradual. */
void AvatarEntry::TakeTargetPose() {
  nodes.rotation.setValue(target.rotation);
  // From now on `current` is the end of the glide, not where the avatar is seen, so PlanGlide must
  // read the old value before it calls this.
  current = target;
}

void AvatarEntry::StartClock(double time) {
  lastMoveTime = time;
  // Equal times restart a sensor that is still running.
  nodes.set_startTime.setValue(time);
  nodes.set_stopTime.setValue(time);
}

// Counts from 0, so number 2 is the model's set_gesture3. It must not be negative, which
// HasGesture checks before it asks.
mv3d::EventIn AvatarEntry::GestureSlot(int number) const {
  return number < std::ssize(nodes.gestures) ? nodes.gestures[number] : mv3d::EventIn();
}

bool AvatarEntry::HasGesture(int number) const {
  return number >= 0 && number < kGestureCount && (GestureSlot(number) || nodes.set_gesture);
}

void AvatarEntry::PlayGesture(int number, double time) const {
  TraceMessage("VRML: set avatargesture for %s with handle %d, gesture =%d \n", name.c_str(), handle, number);
  if (const mv3d::EventIn slot = GestureSlot(number)) {
    slot.setValue(time);
  } else {
    // A gap or a number past the list goes to the common field, which gets the number where a slot
    // gets the time.
    nodes.set_gesture.setValue(number);
  }
}

void AvatarEntry::QueueChatLine(const std::string& text) {
  if (nodes.set_chatGesture && chatLines.size() < kMostChatLines) chatLines.push_back(text);
}

void AvatarEntry::SendChatLines() {
  // The queue is emptied as it is sent, which makes room for the next ten lines.
  if (!chatLines.empty()) nodes.set_chatGesture.setValue(std::exchange(chatLines, {}));
}

}  // namespace korvo
