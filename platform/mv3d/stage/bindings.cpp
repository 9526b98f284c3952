/*
 * Keeps a stack of nodes for each bindable kind, with the bound node last. Bind reorders a stack
 * and, if its top has changed, tells the old top and then the new one within one cascade.
 */
#include "platform/mv3d/stage/bindings.h"

#include "platform/mv3d/scene/runtime.h"

namespace korvo::mv3d {
namespace {

void Announce(const NodePtr& node, bool bound) {
  if (!node) return;
  SceneNode& bindable = Inside(node);
  bindable.Send("isBound", bound);
  if (bindable.kind() == Kind::kViewpoint) bindable.Send("bindTime", bindable.runtime().now());
}

}  // namespace

NodePtr Bindings::Top(Kind kind) const {
  const MFNode& stack = stacks_[IndexOf(kind)];
  return stack.empty() ? nullptr : stack.back();
}

void Bindings::Bind(SceneNode& node, bool bound) {
  const NodePtr before = Top(node.kind()), shared = node.shared_from_this();
  MFNode& stack = stacks_[IndexOf(node.kind())];
  // Erased even when binding, so that a node never stands in its stack twice.
  std::erase(stack, shared);
  if (bound) stack.push_back(shared);
  node.runtime().Invalidate();
  const NodePtr after = Top(node.kind());
  if (after == before) return;
  node.runtime().Cascade([&] {
    Announce(before, false);
    Announce(after, true);
  });
}

}  // namespace korvo::mv3d
