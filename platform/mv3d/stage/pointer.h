#pragma once

#include "platform/mv3d/scene/runtime.h"
#include "platform/mv3d/stage/drag.h"

namespace korvo::mv3d {

/** Works the pointer sensors and Anchors of the lowest group with any above the shape under the pointer. */
class Pointer {
 public:
  struct Position {
    int x, y;
  };

  explicit Pointer(SceneHost& host) : host_(host) {}

  const std::optional<Position>& position() const { return position_; }
  /** Whether a press would go to the scene. */
  bool overSomething() const { return !over_.nodes.empty(); }

  /** Nothing when the pointer has left the view. */
  void MoveTo(std::optional<Position> position, const Frame& frame);
  /** The scene has moved under the pointer. */
  void Refresh(const Frame& frame);
  /** False when nothing in the scene takes the press. */
  bool Press(const Frame& frame);
  void Release(const Frame& frame);

 private:
  void SetOver(Frame::PointerTargets targets);
  void ReportHit(const Frame::Hit& hit) const;

  SceneHost& host_;
  std::optional<Position> position_;
  std::optional<Frame::Hit> hit_;
  Frame::PointerTargets over_;
  MFNode held_;
  std::vector<Drag> drags_;
};

}  // namespace korvo::mv3d
