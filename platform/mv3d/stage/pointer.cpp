/*
 * Follows the pointer over the frame and works the sensors and anchors beneath it. Refresh casts a
 * ray, picks the target group of the shape it hits and passes it to SetOver, which tells nodes
 * that the pointer came or went. Press copies that group into held_ and starts the drags, MoveTo
 * feeds them rays, and Release ends them and decides what was clicked.
 */
#include "platform/mv3d/stage/pointer.h"

#include <utility>

namespace korvo::mv3d {
namespace {

bool Has(const MFNode& nodes, const NodePtr& node) {
  return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

std::string StatusOf(const SceneNode& anchor) {
  const std::string& description = anchor.Get<std::string>("description");
  const MFString& urls = anchor.Get<MFString>("url");
  return description.empty() && !urls.empty() ? urls.front() : description;
}

}  // namespace

void Pointer::MoveTo(std::optional<Position> position, const Frame& frame) {
  position_ = position;
  Refresh(frame);
  if (hit_) ReportHit(*hit_);
  if (!position_) return;
  // Drags go on even when the ray no longer hits a shape, for they need only the ray.
  for (Drag& drag : drags_) drag.Move(frame.camera.Through(position_->x, position_->y));
}

void Pointer::Refresh(const Frame& frame) {
  hit_.reset();
  if (position_ && !frame.pointerTargets.empty()) {
    hit_ = frame.Cast(frame.camera.Through(position_->x, position_->y), Frame::Purpose::kPointing);
  }
  Frame::PointerTargets targets;
  if (hit_ && hit_->shape->sensors != kNone) targets = frame.pointerTargets[hit_->shape->sensors];
  // While the button is down, only what it went down on senses the pointer.
  if (!held_.empty()) std::erase_if(targets.nodes, [this](const NodePtr& node) { return !Has(held_, node); });
  SetOver(std::move(targets));
}

void Pointer::SetOver(Frame::PointerTargets targets) {
  // The new group is stored even if its nodes are the same, since its place may have changed.
  const MFNode before = std::exchange(over_, std::move(targets)).nodes;
  const auto tell = [this](const MFNode& nodes, const MFNode& except, bool over) {
    for (const NodePtr& node : nodes) {
      if (Has(except, node)) continue;
      if (Inside(node).kind() == Kind::kTouchSensor) Inside(node).Send("isOver", over);
      if (Inside(node).kind() == Kind::kAnchor) host_.ShowStatus(over ? StatusOf(Inside(node)) : "");
    }
  };
  if (before == over_.nodes) return;
  // Leaving comes before entering, so that an anchor just left does not clear the status text of
  // the one just reached.
  tell(before, over_.nodes, false);
  tell(over_.nodes, before, true);
}

void Pointer::ReportHit(const Frame::Hit& hit) const {
  for (const NodePtr& node : over_.nodes) {
    SceneNode& sensor = Inside(node);
    if (sensor.kind() != Kind::kTouchSensor) continue;
    const Matrix& place = over_.place;
    sensor.Send("hitPoint_changed", place.Inverse().Point(hit.point));
    // The dot products with the axes of place are its transpose, which takes a world normal back
    // into local space.
    sensor.Send("hitNormal_changed",
                Normalized({Dot(place.x, hit.normal), Dot(place.y, hit.normal), Dot(place.z, hit.normal)}));
    sensor.Send("hitTexCoord_changed", hit.texturePoint);
  }
}

bool Pointer::Press(const Frame& frame) {
  Refresh(frame);
  // A second press during a hold starts nothing but still counts as taken.
  if (!held_.empty() || !overSomething()) return !held_.empty();
  held_ = over_.nodes;
  for (const NodePtr& node : held_) {
    const Kind kind = Inside(node).kind();
    if (kind == Kind::kAnchor) continue;
    // hit_ and position_ are set here, because over_ has nodes only after a hit.
    if (kind != Kind::kTouchSensor)
      drags_.emplace_back(node, over_.place, hit_->point, frame.camera.Through(position_->x, position_->y));
    Inside(node).Send("isActive", true);
  }
  return true;
}

void Pointer::Release(const Frame& frame) {
  // The members are emptied before any event goes out, so the loops run over lists that nothing
  // else can change.
  for (Drag& drag : std::exchange(drags_, {})) drag.End();
  for (const NodePtr& node : std::exchange(held_, {})) {
    SceneNode& target = Inside(node);
    // A node that was pressed but is no longer under the pointer becomes inactive without a click.
    const bool clicked = Has(over_.nodes, node);
    if (target.kind() != Kind::kAnchor) target.Send("isActive", false);
    if (clicked && target.kind() == Kind::kTouchSensor) target.Send("touchTime", target.runtime().now());
    if (clicked && target.kind() == Kind::kAnchor) {
      host_.FollowLink(*target.origin(), target.Get<std::string>("description"), target.Get<MFString>("url"),
                       target.Get<MFString>("parameter"));
    }
  }
  // With held_ empty, nodes that the hold kept out can sense the pointer again.
  Refresh(frame);
}

}  // namespace korvo::mv3d
