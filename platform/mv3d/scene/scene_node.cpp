#include "platform/mv3d/scene/scene_node.h"

#include <algorithm>
#include <unordered_set>

#include "platform/mv3d/scene/runtime.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {

double Behaviour::Tick(double) { return kNever; }

SceneNode::SceneNode(NodeTypePtr type, OriginPtr origin)
    : type_(std::move(type)), origin_(std::move(origin)), charge_(origin_->realm) {
  Touch();
}

namespace {

// What a node costs beyond its own object and slots: its shared count, the behaviour that most nodes have,
// the heap's header on each of those blocks, and a place in each list that holds the node while its file is
// made, which may be growing meanwhile.
constexpr std::size_t kHeapHeader = 16;
constexpr std::size_t kUpkeep = 32 + 48 + 4 * kHeapHeader + 4 * sizeof(NodePtr);

}  // namespace

NodePtr SceneNode::Create(NodeTypePtr type, OriginPtr origin) {
  const std::shared_ptr<SceneNode> node(new SceneNode(std::move(type), std::move(origin)), &Destroy);
  const std::vector<FieldDecl>& fields = node->type().fields;
  std::size_t bytes = sizeof(SceneNode) + kUpkeep + fields.size() * sizeof(Slot);
  for (const FieldDecl& field : fields) bytes += HeapBytes(field.initial);
  if (!node->charge_.Add(bytes)) return nullptr;
  node->slots_.reserve(fields.size());
  for (const FieldDecl& field : fields) node->slots_.push_back({field.initial});
  return node;
}

// Events can nest nodes to any depth, so they are freed in a loop and not by recursion.
void SceneNode::Destroy(SceneNode* node) {
  thread_local std::vector<SceneNode*>* doomed = nullptr;
  if (doomed) return doomed->push_back(node);
  std::vector<SceneNode*> nodes{node};
  doomed = &nodes;
  while (!nodes.empty()) {
    SceneNode* const next = nodes.back();
    nodes.pop_back();
    next->behaviour.reset();
    delete next;
  }
  doomed = nullptr;
}

void SceneNode::Touch() {
  stamp_ = runtime().NextStamp();
  if (ShapesTheScene(kind())) runtime().Invalidate();
}

std::uint64_t SceneNode::StampWithParts() const {
  std::uint64_t latest = stamp_;
  for (const Slot& each : slots_) {
    const NodePtr* held = std::get_if<NodePtr>(&each.value);
    const SceneNode* part = held && *held ? Inside(*held).Resolved() : nullptr;
    if (part) latest = std::max(latest, part->stamp_);
  }
  return latest;
}

SceneNode* SceneNode::Child(std::string_view field, std::string_view typeName) const {
  const int index = type_->Find(field);
  const NodePtr* node = index == kNoField ? nullptr : std::get_if<NodePtr>(&slots_[index].value);
  SceneNode* child = node && *node ? Inside(*node).Resolved() : nullptr;
  return child && (typeName.empty() || child->type().name == typeName) ? child : nullptr;
}

SceneNode* SceneNode::Resolved() {
  SceneNode* node = this;
  while (node && node->kind() == Kind::kPrototype)
    node = node->body.empty() ? nullptr : &Inside(node->body.front());
  return node;
}

bool SceneNode::Store(int field, Value value) {
  Value& held = slots_[field].value;
  if (held == value) return true;
  if (!charge_.Replace(HeapBytes(held), HeapBytes(value))) return false;
  held.swap(value);
  if (HoldsNodes(type_->fields[field].type())) runtime().Regroup();
  // What a sensor reports changes nothing, but an Inline shows what it reports.
  if (type_->fields[field].has_value() || kind() == Kind::kInline) Touch();
  return true;
}

void SceneNode::Send(std::string_view field, Value value) {
  runtime().Send(*this, type_->Find(field), std::move(value));
}

bool SceneNode::AddRoute(int from, const NodePtr& target, int to, bool isLink) {
  constexpr std::size_t kMaxRoutes = 10'000;
  if (value(from).index() != Inside(target).value(to).index()) return false;
  std::vector<Route>& routes = slots_[from].routes;
  // A file may give one field any number of routes, so a full field looks no further, and the others tell
  // their routes apart without a look at the nodes.
  if (routes.size() >= kMaxRoutes) return false;
  for (auto route = routes.begin(); route != routes.end(); ++route) {
    if (route->field != to || route->target.owner_before(target) || target.owner_before(route->target))
      continue;
    routes.erase(route);
    charge_.Refund(sizeof(Route));
    break;
  }
  if (!charge_.Add(sizeof(Route))) return false;
  routes.push_back({target, to, isLink});
  return true;
}

void SceneNode::DropRoutesToTheGone(int from) {
  charge_.Refund(
      std::erase_if(slots_[from].routes, [](const Route& route) { return route.target.expired(); }) *
      sizeof(Route));
}

void SceneNode::DeleteRoute(int from, const NodePtr& target, int to) {
  const std::size_t deleted = std::erase_if(slots_[from].routes, [&](const Route& route) {
    return route.target.expired() || (route.field == to && route.target.lock() == target);
  });
  charge_.Refund(deleted * sizeof(Route));
}

bool SceneNode::IsWithin(std::span<const NodePtr> nodes) const {
  std::unordered_set<const SceneNode*> seen;
  std::vector<const SceneNode*> pending;
  const auto visit = [&](std::span<const NodePtr> more) {
    for (const NodePtr& node : more) {
      if (seen.insert(&Inside(node)).second) pending.push_back(&Inside(node));
    }
  };
  visit(nodes);
  while (!pending.empty()) {
    const SceneNode* const node = pending.back();
    pending.pop_back();
    if (node == this) return true;
    if (node->kind() == Kind::kScript) continue;
    visit(node->body);
    for (const Slot& each : node->slots_) visit(NodesIn(each.value));
  }
  return false;
}

}  // namespace korvo::mv3d
