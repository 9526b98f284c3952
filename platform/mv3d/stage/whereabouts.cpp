/*
 * Walks the scene depth first through NodesBelow, with one Finder behind two searches: one
 * collects the first shown node of each bindable kind, the other looks for one node among all
 * choices and notes the child index at each step down. Find first follows the indices it noted
 * last time, and walks the whole world again only when they no longer lead to the node, so that a
 * repeated query costs a node's depth rather than the scene's size.
 */
#include "platform/mv3d/stage/whereabouts.h"

#include "platform/mv3d/scene/runtime.h"
#include "platform/mv3d/stage/survey.h"

namespace korvo::mv3d {
namespace {

constexpr std::size_t kBindableKinds = 4;

/** Walks the world in the order of its text, until `stop` says that it has found what it was looking for. */
class Finder {
 public:
  using Stop = std::function<bool(SceneNode& node, const Matrix& place)>;

  Finder(const Pose& viewer, Below::Choices choices, Stop stop)
      : viewer_(viewer), choices_(choices), stop_(std::move(stop)) {}

  /** True when `stop` was. `way` then holds the index of each step down to the node, the last step first. */
  bool Search(std::span<const NodePtr> nodes, const Matrix& place, int depth = 0) {
    // This bounds the depth and visitsLeft_ bounds the nodes of the whole walk, so that even a
    // scene that contains itself comes to an end. Reaching either limit reads as not found.
    if (++depth > kMaxNesting) return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (--visitsLeft_ < 0) return false;
      SceneNode* const node = Inside(nodes[i]).Resolved();
      if (!node) continue;
      const Below below = NodesBelow(*node, place, viewer_, choices_);
      if (stop_(*node, place) || Search(below.nodes, below.place, depth)) {
        // Pushed as the calls return, so the deepest index comes first: child 2 of root 0 gives
        // {2, 0}, which Find turns round.
        way.push_back(i);
        return true;
      }
    }
    return false;
  }

  std::vector<std::size_t> way;

 private:
  Pose viewer_;
  Below::Choices choices_;
  Stop stop_;
  int visitsLeft_ = kWorldAllowance.visits;
};

}  // namespace

MFNode FirstBindables(const MFNode& world, const Pose& viewer) {
  MFNode first;
  Finder(viewer, Below::kShown, [&](SceneNode& node, const Matrix&) {
    const auto sameKind = [&](const NodePtr& found) { return Inside(found).kind() == node.kind(); };
    if (IsBindable(node.kind()) && !node.guest() && std::ranges::none_of(first, sameKind))
      first.push_back(node.shared_from_this());
    return first.size() == kBindableKinds;
  }).Search(world, {});
  return first;
}

std::optional<Matrix> Whereabouts::Find(const MFNode& world, SceneNode& node, const Pose& viewer) {
  const std::uint64_t regroupings = node.runtime().regroupings();
  if (node_.lock().get() == &node) {
    if (way_) {
      if (const std::optional<Matrix> place = Follow(world, node, viewer)) return place;
    } else if (regroupings_ == regroupings) {
      // A node that was absent stays absent while no grouping has changed, which spares a full
      // walk at each call.
      return std::nullopt;
    }
  }
  node_ = node.shared_from_this();
  regroupings_ = regroupings;
  std::optional<Matrix> found;
  Finder finder(viewer, Below::kAll, [&](SceneNode& each, const Matrix& place) {
    if (&each == &node) found = place;
    return found.has_value();
  });
  way_.reset();
  if (finder.Search(world, {})) way_.emplace(finder.way.rbegin(), finder.way.rend());
  return found;
}

std::optional<Matrix> Whereabouts::Follow(const MFNode& world, const SceneNode& node,
                                          const Pose& viewer) const {
  std::span<const NodePtr> nodes = world;
  Matrix place;
  for (std::size_t step = 0; step < way_->size(); ++step) {
    const std::size_t index = (*way_)[step];
    SceneNode* const at = index < nodes.size() ? Inside(nodes[index]).Resolved() : nullptr;
    if (!at) return std::nullopt;
    // The last index must lead to this very node: if siblings have shifted, another node stands
    // there and the way counts as broken.
    if (step + 1 == way_->size()) return at == &node ? std::optional(place) : std::nullopt;
    const Below below = NodesBelow(*at, place, viewer, Below::kAll);
    nodes = below.nodes;
    place = below.place;
  }
  return std::nullopt;
}

}  // namespace korvo::mv3d
