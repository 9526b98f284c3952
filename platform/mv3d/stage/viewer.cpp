/*
 * Joins the walker to the nodes that are bound. Follow first obeys the NavigationInfo, then makes
 * the walker jump to the Viewpoint, carries it along when the Viewpoint has moved, or leaves it
 * where it is. It remembers the Viewpoint and its place, against which the next call measures.
 * CameraFor puts the outcome together.
 */
#include "platform/mv3d/stage/viewer.h"

#include <utility>

namespace korvo::mv3d {
namespace {

constexpr float kLeastSize = 1e-3f, kGreatestSize = 1e5f;
constexpr float kNarrowestView = 0.01f, kWidestView = 3;

struct GaitName {
  std::string_view name;
  Gait gait;
};
constexpr GaitName kGaitNames[] = {
    {"WALK", Gait::kWalk}, {"FLY", Gait::kFly}, {"EXAMINE", Gait::kExamine}, {"NONE", Gait::kNone},
    {"ANY", Gait::kWalk},  {"ANY", Gait::kFly}, {"ANY", Gait::kExamine},
};

}  // namespace

void Viewer::Follow(const NodePtr& viewpoint, const NodePtr& navigation, const Frame& frame) {
  if (navigation) Obey(Inside(navigation));
  // The request is used up even when no Viewpoint is bound; the user then goes to where a new
  // Walker would stand.
  const bool returning = std::exchange(returning_, false);
  if (!viewpoint) {
    if (returning) walker_.JumpTo(Walker().pose());
    return;
  }
  const SceneNode& node = Inside(viewpoint);
  const Matrix* const parent = frame.PlaceOfBindable(viewpoint);
  const Matrix place =
      (parent ? *parent : Matrix()) *
      Matrix::Of(Quaternion::Of(node.Get<Rotation>("orientation")), node.Get<Vec3>("position"));
  const bool same = viewpoint_.lock() == viewpoint;
  if (returning || (!same && node.Get<bool>("jump"))) {
    walker_.JumpTo({place.origin, place.Orientation()});
  } else if (same && place != viewpointPlace_ && viewpointPlace_.IsRegular()) {
    // Applies just the change since the last call: a Viewpoint that moves from x = 1 to x = 3
    // shifts the user by 2, wherever they have walked.
    walker_.Carry(place * viewpointPlace_.Inverse());
  }
  viewpoint_ = viewpoint;
  viewpointPlace_ = place;
  fieldOfView_ = std::clamp(node.Get<float>("fieldOfView"), kNarrowestView, kWidestView);
}

void Viewer::Obey(const SceneNode& navigation) {
  // Starts from the defaults, so an avatarSize of two values sets radius and eye height and leaves
  // the default step height.
  build_ = {.speed = std::clamp(navigation.Get<float>("speed"), 0.f, kGreatestSize)};
  const MFFloat& given = navigation.Get<MFFloat>("avatarSize");
  float* const sizes[] = {&build_.radius, &build_.eyeHeight, &build_.stepHeight};
  for (std::size_t i = 0; i < std::min(given.size(), std::size(sizes)); ++i)
    *sizes[i] = std::clamp(given[i], kLeastSize, kGreatestSize);

  headlight_ = navigation.Get<bool>("headlight");
  const float limit = navigation.Get<float>("visibilityLimit");
  reach_ = limit > 0 ? limit : kInfinity;
  gaits_.clear();
  for (const std::string& type : navigation.Get<MFString>("type")) {
    for (const GaitName& known : kGaitNames) {
      // "FLY", "ANY" gives fly, walk, examine: what is there already is not repeated, and the
      // first is what gait() falls back on.
      if (known.name == type && !Allows(known.gait)) gaits_.push_back(known.gait);
    }
  }
  if (gaits_.empty()) gaits_.push_back(Gait::kWalk);
}

Camera Viewer::CameraFor(Camera view) const {
  view.pose = walker_.pose();
  view.fieldOfView = fieldOfView_;
  view.reach = reach_;
  view.nearLimit = build_.radius / 2;
  return view;
}

}  // namespace korvo::mv3d
