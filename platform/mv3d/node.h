#pragma once

#include <string_view>

#include "platform/mv3d/value.h"

// Nodes and their fields, as the browser's client sees them. All calls belong on the user-interface thread.
//
// A NodePtr, an EventIn and an EventOut each keep their node alive, and stay safe to use after the world or
// the browser has gone. An empty EventIn or EventOut tests false, and every operation on it fails harmlessly.

namespace korvo::mv3d {

class EventOut;

/** Whatever a client wants handed back with an event. */
class UserData {
 public:
  virtual ~UserData() = default;
};

class EventOutObserver {
 public:
  /** `source` reads as the value that this event carried. It is called once the event's cascade has ended,
   * before the call that caused it returns, and may use the browser freely; the events that it causes in turn
   * are reported after it has returned. `time` is in seconds since 1970. */
  virtual void OnEventOut(const EventOut& source, double time, UserData* userData) = 0;

 protected:
  ~EventOutObserver() = default;
};

class EventIn {
 public:
  EventIn() = default;
  explicit operator bool() const { return node_ != nullptr; }

  /** kNone when empty. */
  FieldType getType() const;

  /** Sends an event, and runs its whole cascade. An MF value replaces the list. False, and nothing happens,
   * for a value of another type, a number that is not finite, or a node that would come to contain itself. */
  bool setValue(Value value) const;

  /** Sends an MF event with one element changed; the list grows as needed. For an eventIn that holds no
   * value, such as `addChildren`, the list starts empty each time. */
  bool set1Value(std::size_t index, Value element) const;

 private:
  friend class Node;
  EventIn(NodePtr node, int field) : node_(std::move(node)), field_(field) {}

  NodePtr node_;
  int field_ = 0;
};

class EventOut {
 public:
  EventOut() = default;
  explicit operator bool() const { return node_ != nullptr; }

  /** kNone when empty. */
  FieldType getType() const { return TypeOf(value()); }

  /** Reports every later event to `observer`, which must unadvise before it is destroyed. Advising the same
   *  observer again only replaces its user data. */
  bool advise(EventOutObserver* observer, std::shared_ptr<UserData> userData) const;

  /** Ends the reports, those that are already waiting included. */
  void unadvise(EventOutObserver* observer) const;

  /** The last value sent, or the initial one before the first event. */
  const Value& value() const;

  /** The value as a T, or `otherwise` when it has another type. */
  template <class T>
  T getValue(T otherwise = {}) const {
    const T* typed = std::get_if<T>(&value());
    return typed ? *typed : otherwise;
  }

  /** The length of an MF value; 0 for any other. */
  std::size_t getSize() const;

  /** One element of an MF value; T{} past its end or for another type. */
  template <class T>
  T get1Value(std::size_t index) const {
    const auto* list = std::get_if<std::vector<T>>(&value());
    return list && index < list->size() ? (*list)[index] : T{};
  }

 private:
  friend class Node;
  friend class Runtime;
  EventOut(NodePtr node, int field, std::shared_ptr<const Value> carried = nullptr)
      : node_(std::move(node)), field_(field), carried_(std::move(carried)) {}

  NodePtr node_;
  int field_ = 0;
  std::shared_ptr<const Value> carried_;
};

/** One node has one address, so NodePtr compares by identity. */
class Node : public std::enable_shared_from_this<Node> {
 public:
  /** The name of the node's type or PROTO. */
  const std::string& getType() const;

  /** Empty when the node has no such event. An exposedField `x` also answers to `set_x` and `x_changed`. */
  EventIn getEventIn(std::string_view name);
  EventOut getEventOut(std::string_view name);

 private:
  friend class SceneNode;
  Node() = default;
  ~Node() = default;
};

}  // namespace korvo::mv3d
