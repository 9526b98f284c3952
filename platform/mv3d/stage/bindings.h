#pragma once

#include <array>

#include "platform/mv3d/scene/scene_node.h"

namespace korvo::mv3d {

/** The stacks of Backgrounds, Fogs, NavigationInfos and Viewpoints. */
class Bindings {
 public:
  /** The bound node of a bindable kind, or null. */
  NodePtr Top(Kind kind) const;
  /** Moves a node to the top of its stack or takes it off, and has the nodes concerned say so. */
  void Bind(SceneNode& node, bool bound);

 private:
  static std::size_t IndexOf(Kind kind) {
    return static_cast<std::size_t>(kind) - static_cast<std::size_t>(Kind::kBackground);
  }

  std::array<MFNode, 4> stacks_;
};

}  // namespace korvo::mv3d
