/*
 * Carries out the client's handles by way of the SceneNode behind each Node. Sending goes through
 * the runtime of the node's realm, which posts the event and then calls the observers, while
 * reading and advising work directly on the node. A handle without a node yields false or an empty
 * value.
 */
#include "platform/mv3d/node.h"

#include "platform/mv3d/scene/runtime.h"
#include "platform/mv3d/scene/scene_node.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {

FieldType EventIn::getType() const { return node_ ? TypeOf(Inside(node_).value(field_)) : FieldType::kNone; }

bool EventIn::setValue(Value value) const {
  if (!node_) return false;
  // An observer may drop this handle, and the last reference to the runtime with it.
  const std::shared_ptr<Runtime> runtime = Inside(node_).origin()->realm->runtime;
  const bool accepted = runtime->Post(Inside(node_), field_, std::move(value));
  runtime->CallObservers();
  return accepted;
}

bool EventIn::set1Value(std::size_t index, Value element) const {
  if (!node_) return false;
  const SceneNode& node = Inside(node_);
  // getType() reads the type from the field's value, which serves even where has_value() is false.
  Value list = node.type().fields[field_].has_value() ? node.value(field_) : DefaultValue(getType());
  return SetElement(list, index, std::move(element)) && setValue(std::move(list));
}

bool EventOut::advise(EventOutObserver* observer, std::shared_ptr<UserData> userData) const {
  if (!node_ || !observer) return false;
  // Removing the observer first keeps it from standing in the list twice.
  unadvise(observer);
  Inside(node_).slot(field_).advisers.push_back({observer, std::move(userData)});
  return true;
}

void EventOut::unadvise(EventOutObserver* observer) const {
  if (!node_) return;
  std::erase_if(Inside(node_).slot(field_).advisers,
                [observer](const SceneNode::Adviser& adviser) { return adviser.observer == observer; });
}

const Value& EventOut::value() const {
  static const Value kNothing;
  // A carried value goes before the node's current one, which later events may have changed.
  if (carried_) return *carried_;
  return node_ ? Inside(node_).value(field_) : kNothing;
}

std::size_t EventOut::getSize() const { return ListLength(value()); }

// The cast holds because Node's constructor is private and open only to SceneNode.
const std::string& Node::getType() const { return static_cast<const SceneNode*>(this)->type().name; }

EventIn Node::getEventIn(std::string_view name) {
  const int field = static_cast<SceneNode*>(this)->type().FindEventIn(name);
  return field == kNoField ? EventIn() : EventIn(shared_from_this(), field);
}

EventOut Node::getEventOut(std::string_view name) {
  const int field = static_cast<SceneNode*>(this)->type().FindEventOut(name);
  return field == kNoField ? EventOut() : EventOut(shared_from_this(), field);
}

}  // namespace korvo::mv3d
