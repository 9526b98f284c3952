/*
 * Looks up events so that a null node yields an empty one, and ties an advised eventOut to a
 * `Subscription`, which must not outlive its observer.
 */
#include "browser3d/vrml/fields.h"

#include <utility>

namespace korvo {

mv3d::EventIn EventInOf(const mv3d::NodePtr& node, std::string_view name) {
  return node ? node->getEventIn(name) : mv3d::EventIn();
}

mv3d::EventOut EventOutOf(const mv3d::NodePtr& node, std::string_view name) {
  return node ? node->getEventOut(name) : mv3d::EventOut();
}

mv3d::NodePtr ChildOf(const mv3d::NodePtr& node, std::size_t index, std::string_view field) {
  return EventOutOf(node, field).get1Value<mv3d::NodePtr>(index);
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  // This comes first, while `observer_` still names the observer that the old source was advised
  // with.
  Unadvise();
  source_ = std::exchange(other.source_, {});
  observer_ = other.observer_;
  return *this;
}

bool Subscription::Advise(const mv3d::EventOut& source, mv3d::EventOutObserver& observer,
                          const CKorvoUserData& tag) {
  if (!source) return false;
  Unadvise();
  source_ = source;
  observer_ = &observer;
  return source_.advise(observer_, std::make_shared<CKorvoUserData>(tag));
}

void Subscription::Unadvise() {
  // `source_` is emptied before the call, so a second `Unadvise` does nothing.
  if (source_) std::exchange(source_, {}).unadvise(observer_);
}

}  // namespace korvo
