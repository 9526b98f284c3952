#pragma once

#include <span>

#include "platform/mv3d/node.h"
#include "platform/mv3d/scene/node_type.h"
#include "platform/mv3d/scene/origin.h"

namespace korvo::mv3d {

class SceneNode;

/** What a node does beyond holding values. */
class Behaviour {
 public:
  explicit Behaviour(SceneNode& node) : node_(node) {}
  virtual ~Behaviour() = default;

  /** The node's file is complete, routes included. */
  virtual void Start() {}
  /** Sees an event first. True when that was all, false to have an exposedField take the value. */
  virtual bool Intercept(int /*field*/, const Value& /*value*/) { return false; }
  /** An exposedField has taken a value that differs from its last. */
  virtual void Changed(int /*field*/) {}
  /** The cascade that the node asked to hear the end of has ended. */
  virtual void EventsProcessed() {}
  /** Called at each frame for a node that asked for it. Returns the time at which it next has work. */
  virtual double Tick(double now);
  /** The node's file has gone: let go of everything. */
  virtual void Stop() {}

 protected:
  SceneNode& node_;
};

/** The inside of every Node. */
class SceneNode final : public Node {
 public:
  struct Route {
    std::weak_ptr<Node> target;
    int field;
    bool isLink;  // an IS, which never hands an event back to where it came from
  };
  struct Adviser {
    EventOutObserver* observer;
    std::shared_ptr<UserData> userData;
  };
  struct Slot {
    Value value;
    std::vector<Route> routes = {};
    std::vector<Adviser> advisers = {};
    std::uint64_t sentIn = 0;  // the last cascade
  };

  /** A node with its type's initial values; null when its realm has no memory left. */
  static NodePtr Create(NodeTypePtr type, OriginPtr origin);

  const NodeType& type() const { return *type_; }
  Kind kind() const { return type_->kind; }
  const OriginPtr& origin() const { return origin_; }
  void setOrigin(OriginPtr origin) { origin_ = std::move(origin); }
  bool guest() const { return origin_->realm->guest; }
  Runtime& runtime() const { return *origin_->realm->runtime; }
  Slot& slot(int field) { return slots_[field]; }
  const Value& value(int field) const { return slots_[field].value; }
  bool Is(int field, std::string_view name) const { return type_->fields[field].name == name; }
  /** Rises with each change, and is never the same for two nodes. */
  std::uint64_t stamp() const { return stamp_; }
  void Touch();

  /** A field that the node's type is known to have. */
  template <class T>
  const T& Get(std::string_view field) const {
    return std::get<T>(slots_[type_->Find(field)].value);
  }

  /** The node in an SFNode field, seen through PROTOs. Null if there is no such field, or no node of that
   * type. */
  SceneNode* Child(std::string_view field, std::string_view typeName = {}) const;

  /** What a PROTO instance stands for: the first node of its body, or null. Any other node is itself. */
  SceneNode* Resolved();

  /** Changes a value without an event. False when the realm cannot afford it. */
  bool Store(int field, Value value);

  /** Stores a value and sends it from an eventOut, as part of the running cascade or as a new one. */
  void Send(std::string_view field, Value value);

  /** Adding a route twice counts once. False for different types, when the field already has as many routes
   * as it may, or when the realm cannot afford it. */
  bool AddRoute(int from, const NodePtr& target, int to, bool isLink = false);
  void DeleteRoute(int from, const NodePtr& target, int to);
  /** Lets go of the routes from a field to nodes that are gone. */
  void DropRoutesToTheGone(int from);

  /** Whether this node is among `nodes` or anywhere below them. What a Script refers to is not below it. */
  bool IsWithin(std::span<const NodePtr> nodes) const;

  /** What `make` works out from the node, kept until the node or one in its SFNode fields changes. Each type
   * of node keeps one type of result. */
  template <class Make>
  auto& Keep(Make make) {
    using Result = decltype(make());
    if (const std::uint64_t stamp = StampWithParts(); keptStamp_ != stamp) {
      kept_.reset();
      kept_ = std::shared_ptr<Result>(new Result(make()));
      keptStamp_ = stamp;
    }
    return *static_cast<Result*>(kept_.get());
  }

  MFNode body;  // of a PROTO instance
  std::unique_ptr<Behaviour> behaviour;

 private:
  SceneNode(NodeTypePtr type, OriginPtr origin);
  static void Destroy(SceneNode* node);
  std::uint64_t StampWithParts() const;

  NodeTypePtr type_;
  OriginPtr origin_;
  Charge charge_;
  std::vector<Slot> slots_;
  std::uint64_t stamp_ = 0;
  std::shared_ptr<void> kept_;
  std::uint64_t keptStamp_ = 0;
};

inline SceneNode& Inside(const NodePtr& node) { return static_cast<SceneNode&>(*node); }

}  // namespace korvo::mv3d
