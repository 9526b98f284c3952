#pragma once

#include "platform/mv3d/stage/walker.h"

namespace korvo::mv3d {

/** The user in the world: a walker who follows the bound Viewpoint and obeys the bound NavigationInfo. */
class Viewer {
 public:
  Walker& walker() { return walker_; }
  const Walker& walker() const { return walker_; }
  const Build& build() const { return build_; }
  Gait gait() const { return chosenGait_ && Allows(*chosenGait_) ? *chosenGait_ : gaits_.front(); }
  bool headlight() const { return chosenHeadlight_.value_or(headlight_); }

  bool Allows(Gait gait) const { return std::find(gaits_.begin(), gaits_.end(), gait) != gaits_.end(); }
  void ChooseGait(Gait gait) { chosenGait_ = gait; }
  void ChooseHeadlight(bool on) { chosenHeadlight_ = on; }

  /** Makes the next Follow go to the viewpoint itself, wherever the user has walked since. */
  void ReturnToViewpoint() { returning_ = true; }
  /** Takes over what the bound nodes, which may be null, say now. */
  void Follow(const NodePtr& viewpoint, const NodePtr& navigation, const Frame& frame);

  /** `view` gives the size. */
  Camera CameraFor(Camera view) const;

 private:
  void Obey(const SceneNode& navigation);

  Walker walker_;
  Build build_;
  std::vector<Gait> gaits_{Gait::kWalk, Gait::kFly, Gait::kExamine};
  bool headlight_ = true;
  float reach_ = kInfinity;
  float fieldOfView_ = Camera().fieldOfView;
  std::optional<Gait> chosenGait_;
  std::optional<bool> chosenHeadlight_;
  std::weak_ptr<Node> viewpoint_;
  Matrix viewpointPlace_;
  bool returning_ = false;
};

}  // namespace korvo::mv3d
