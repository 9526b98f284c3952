#pragma once

#include "platform/mv3d/stage/frame.h"

// Where nodes are in the world, also where no survey goes.

namespace korvo::mv3d {

/** The first Background, Fog, NavigationInfo and Viewpoint of the world, in the order of its text, among the
 * nodes that it holds as seen by `viewer`: none in a choice of a Switch that is not chosen, in a level of an
 * LOD that is not shown from there, or after the first node of a PROTO's body. A Transform that shrinks its
 * children to nothing still holds them. */
MFNode FirstBindables(const MFNode& world, const Pose& viewer);

/** Where a node is in the world, also when a Switch or an LOD does not show it, for a node that a survey does
 * not find. It keeps the way down to the node, and searches the world again only when that way is broken or,
 * for a node that was not there, when a field that holds nodes has changed. */
class Whereabouts {
 public:
  /** Nothing when the node is not in the world. A Billboard above it faces `viewer`. */
  std::optional<Matrix> Find(const MFNode& world, SceneNode& node, const Pose& viewer);

 private:
  std::optional<Matrix> Follow(const MFNode& world, const SceneNode& node, const Pose& viewer) const;

  std::weak_ptr<Node> node_;
  std::optional<std::vector<std::size_t>> way_;  // an index at each step down; nothing when not there
  std::uint64_t regroupings_ = 0;
};

}  // namespace korvo::mv3d
