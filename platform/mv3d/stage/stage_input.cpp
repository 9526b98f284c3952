/*
 * Turns what the client reports about pointer, buttons and keys into a wish for the walker and
 * mouse events for the scene. Steer rebuilds that wish from the last motion of the keys plus the
 * drag since steeringFrom_, so whatever changes either of them calls it again. The pointer and
 * button methods end by running the observers.
 */
#include "platform/mv3d/stage/stage.h"

namespace korvo::mv3d {
namespace {

constexpr int kDeadZone = 4;       // pixels, so that a click is no step
constexpr float kFullStick = 110;  // pixels of dragging for the ordinary pace
constexpr float kFastestDrag = 2.5f;

// Keeps the sign of `pixels`: 4 pixels give 0, 59 give 0.5, and from 279 on the result stays at
// 2.5.
float Deflection(int pixels) {
  const float beyond = static_cast<float>(std::max(0, std::abs(pixels) - kDeadZone));
  return std::copysign(std::min(beyond / kFullStick, kFastestDrag), static_cast<float>(pixels));
}

}  // namespace

void Stage::SetViewSize(int width, int height) {
  view_.width = std::max(width, 1);
  view_.height = std::max(height, 1);
  Wake();
}

void Stage::MovePointer(int x, int y) {
  world_->pointer.MoveTo(Pointer::Position{x, y}, frame());
  Steer();
  CallObservers();
}

void Stage::RemovePointer() {
  world_->pointer.MoveTo(std::nullopt, frame());
  CallObservers();
}

void Stage::PressButton(Button button) {
  // A press that the pointer does not take for itself begins a drag here.
  if (button == Button::kLeft && !world_->pointer.Press(frame())) steeringFrom_ = world_->pointer.position();
  CallObservers();
}

bool Stage::ReleaseButton(Button button) {
  // OfferMouseUp still reads the event, and the last line menuMode_, after the observers have run,
  // so the stage must outlive a client that lets go of it there.
  const ComPtr<Stage> alive(this);
  if (button == Button::kLeft) {
    steeringFrom_.reset();
    Steer();
    world_->pointer.Release(frame());
  }
  return OfferMouseUp(button) && button == Button::kRight && menuMode_ > 0;
}

/** False when the client has dealt with it. */
bool Stage::OfferMouseUp(Button button) {
  SceneNode& event = Inside(mouseEvent_);
  // Set anew for each event, since the last answer would otherwise stick. It is read back after
  // CallObservers, which gives the client its chance to change it.
  event.Send("returnValue", true);
  if (Inside(ownEvents_).Get<std::int32_t>("eventMask") & kMouseUpEvents) {
    event.Send("type", std::string("mouseup"));
    event.Send("button", static_cast<std::int32_t>(button));
    Inside(ownEvents_).Send("event_changed", mouseEvent_);
  }
  CallObservers();
  return event.Get<bool>("returnValue");
}

void Stage::SetMotion(const Motion& motion) {
  motion_ = motion;
  Steer();
}

/** A drag works like a joystick, on top of the keys. */
void Stage::Steer() {
  Motion motion = motion_;
  if (const auto& at = world_->pointer.position(); steeringFrom_ && at) {
    const float up = Deflection(steeringFrom_->y - at->y), left = Deflection(steeringFrom_->x - at->x);
    if (world_->viewer.gait() == Gait::kExamine) {
      motion.lookUp += up;
      motion.turnLeft += left;
    } else {
      // Dragging 59 pixels up adds 0.5 to forward. The same distance sideways turns at half that,
      // 0.25.
      motion.forward += up;
      motion.turnLeft += left / 2;
    }
  }
  world_->viewer.walker().Wish(motion);
  if (motion != Motion{}) Wake();
}

void Stage::Nudge(float steps) {
  if (viewer().gait() != Gait::kNone) world_->viewer.walker().Push(steps * viewer().build().speed);
  Wake();
}

void Stage::ChooseHeadlight(bool on) {
  world_->viewer.ChooseHeadlight(on);
  runtime_->Invalidate();
}

void Stage::ReturnToViewpoint() {
  world_->viewer.ReturnToViewpoint();
  runtime_->Invalidate();
}

}  // namespace korvo::mv3d
