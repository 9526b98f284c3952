/*
 * Makes live nodes from a parsed Document. Builder works from the root templates down: it stores
 * settings, links prototype bodies to their instances, and adds a body's routes once its nodes
 * exist. A failure clears ok_, and the result is then nothing. Nodes come out unstarted, and
 * Content::Start starts their behaviours. Scripts are held weakly in ScriptScopes, which stop them
 * when the scope ends.
 */
#include "platform/mv3d/load/content.h"

#include <utility>

#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {
namespace {

// The behaviour of a prototype instance. Its scope stops the scripts of the instance's body when
// the behaviour is destroyed.
class Instance final : public Behaviour {
 public:
  using Behaviour::Behaviour;
  ScriptScope scripts;
};

/** One copy of a Body in the making. */
struct Copy {
  const Body& body;
  const OriginPtr& origin;
  // Null for a document's own body and for a prototype's default nodes.
  SceneNode* instance;           // whose body this is
  std::vector<bool> given = {};  // the instance's fields that its own text set
  MFNode nodes = MFNode(body.nodes.size());
};

class Builder {
 public:
  std::optional<Content> Build(const Document& document) {
    Copy copy{document.body, document.origin, nullptr};
    content_.roots = MakeBody(copy);
    if (!ok_) return std::nullopt;
    for (const auto& [name, index] : document.body.names) content_.names[name] = copy.nodes[index];
    return std::move(content_);
  }

 private:
  MFNode MakeBody(Copy& copy) {
    MFNode roots = MakeAll(copy, copy.body.roots);
    for (const Body::Route& route : copy.body.routes) {
      // A node that nothing under the roots led to was not made, and its routes are dropped.
      const NodePtr &from = copy.nodes[route.fromNode], &to = copy.nodes[route.toNode];
      if (from && to) Inside(from).AddRoute(route.fromField, to, route.toField);
    }
    return roots;
  }

  MFNode MakeAll(Copy& copy, const std::vector<int>& templates) {
    MFNode nodes;
    for (const int index : templates) {
      if (NodePtr node = Make(copy, index)) nodes.push_back(std::move(node));
    }
    return nodes;
  }

  NodePtr Make(Copy& copy, int index) {
    // A template used twice in one copy gives the same node, as USE requires.
    if (copy.nodes[index] || !ok_) return copy.nodes[index];
    const Body::Template& from = copy.body.nodes[index];
    // Noted before its fields are filled, so that a template that leads back to itself finds this
    // node and does not recurse for ever.
    NodePtr made = copy.nodes[index] = Create(from.type, copy.origin);
    if (!made) return nullptr;
    SceneNode& node = Inside(made);
    if (node.kind() == Kind::kScript && copy.instance)
      static_cast<Instance&>(*copy.instance->behaviour).scripts.Add(made);

    Deeper([&] {
      // Marks the fields that settings or links have filled, for which Expand leaves out the
      // prototype's defaults.
      std::vector<bool> given(node.type().fields.size());
      for (const Body::Setting& setting : from.settings) {
        Apply(copy, node, setting);
        given[setting.field] = true;
      }
      for (const Body::Link& link : from.links) {
        Link(node, link.field, *copy.instance, link.outerField, copy.given[link.outerField]);
        given[link.field] = copy.instance->type().fields[link.outerField].has_value();
      }
      if (from.prototype) Expand(node, *from.prototype, std::move(given));
    });
    return made;
  }

  template <class Work>
  void Deeper(Work work) {
    // Nesting beyond kMaxNesting fails the whole build, which bounds the recursion.
    ok_ &= ++depth_ <= kMaxNesting;
    if (ok_) work();
    --depth_;
  }

  NodePtr Create(const NodeTypePtr& type, const OriginPtr& origin) {
    NodePtr made = SceneNode::Create(type, origin);
    ok_ &= made != nullptr;
    if (!made) return nullptr;
    SceneNode& node = Inside(made);
    node.behaviour = node.kind() == Kind::kPrototype ? std::make_unique<Instance>(node) : MakeBehaviour(node);
    if (node.kind() == Kind::kScript) content_.scripts.Add(made);
    content_.unstarted.push_back(made);
    return made;
  }

  void Apply(Copy& copy, SceneNode& node, const Body::Setting& setting) {
    const FieldType type = node.type().fields[setting.field].type();
    if (!HoldsNodes(type)) return Store(node, setting.field, setting.value);
    MFNode nodes = MakeAll(copy, setting.nodes);
    if (type == FieldType::kMFNode) return Store(node, setting.field, std::move(nodes));
    // A single-node field takes the first node made, or null when there is none.
    Store(node, setting.field, nodes.empty() ? NodePtr() : nodes.front());
  }

  void Store(SceneNode& node, int field, Value value) { ok_ &= node.Store(field, std::move(value)); }

  /** Makes an inner node's field the same as a field of the instance around it. */
  void Link(SceneNode& inner, int field, SceneNode& outer, int outerField, bool given) {
    // With values on both sides, the instance's goes inward. An eventOut of the instance linked to
    // an inner field with a value takes that value instead. The routes then carry later events
    // each way.
    const FieldDecl &inside = inner.type().fields[field], &outside = outer.type().fields[outerField];
    if (outside.has_value() && inside.has_value()) {
      Store(inner, field, outer.value(outerField));
      // A URL has the base, and the rights, of the file in which it is written.
      const bool passesItOn = inner.kind() == Kind::kPrototype && inside.type() == FieldType::kMFString;
      if (given && (inside.name == "url" || passesItOn)) inner.setOrigin(outer.origin());
    } else if (outside.sends() && inside.has_value()) {
      Store(outer, outerField, inner.value(field));
    }
    if (outside.receives() && inside.receives())
      ok_ &= outer.AddRoute(outerField, inner.shared_from_this(), field, true);
    if (outside.sends() && inside.sends())
      ok_ &= inner.AddRoute(field, outer.shared_from_this(), outerField, true);
  }

  void Expand(SceneNode& instance, const Prototype& prototype, std::vector<bool> given) {
    if (prototype.definition) return Deeper([&] { ExpandExternal(instance, *prototype.definition, given); });
    // Defaults go in before the body is made, since links in the body copy the instance's values.
    // They are made with the prototype's origin, not the instance's.
    Copy defaults{prototype.defaults, prototype.origin, nullptr};
    for (const Body::Setting& setting : prototype.defaultNodes) {
      if (!given[setting.field]) Apply(defaults, instance, setting);
    }
    Copy copy{prototype.body, prototype.origin, &instance, std::move(given)};
    instance.body = MakeBody(copy);
  }

  /** The body of an EXTERNPROTO's instance is an instance of its definition, linked field by field. */
  void ExpandExternal(SceneNode& instance, const Prototype& definition, const std::vector<bool>& given) {
    const NodePtr made = Create(definition.type, instance.origin());
    if (!made) return;
    SceneNode& inner = Inside(made);
    std::vector<bool> innerGiven(inner.type().fields.size());
    std::vector<std::pair<int, int>> pairs;
    for (int outer = 0; outer < std::ssize(given); ++outer) {
      const FieldDecl& declared = instance.type().fields[outer];
      const int field = inner.type().Find(declared.name);
      if (field == kNoField || inner.type().fields[field].type() != declared.type()) continue;
      pairs.emplace_back(field, outer);
      innerGiven[field] = given[outer];
      // Stored before Expand, so that a given value is in place when the links of the inner body
      // copy it.
      if (given[outer]) Store(inner, field, instance.value(outer));
    }
    Expand(inner, definition, std::move(innerGiven));
    for (const auto& [field, outer] : pairs) {
      // The definition's defaults are known only after Expand. They must reach the instance before
      // Link copies its value inward, or the instance's old value would overwrite them.
      Store(instance, outer, inner.value(field));
      // Passed as not given, because the inner node was created with the instance's origin
      // already.
      Link(inner, field, instance, outer, false);
    }
    instance.body = {made};
  }

  Content content_;
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace

ScriptScope& ScriptScope::operator=(ScriptScope&& other) noexcept {
  // Takes the old scripts and stops them when it is destroyed on return, after the new ones are in
  // place.
  const ScriptScope ending(std::move(*this));
  scripts_.swap(other.scripts_);
  return *this;
}

ScriptScope::~ScriptScope() {
  for (const std::weak_ptr<Node>& each : scripts_) {
    if (const NodePtr script = each.lock()) Inside(script).behaviour->Stop();
  }
}

void ScriptScope::Adopt(ScriptScope other) {
  if (other.scripts_.empty()) return;
  // Clears out the entries of dead scripts, so that repeated adoptions do not pile them up.
  std::erase_if(scripts_, [](const std::weak_ptr<Node>& script) { return script.expired(); });
  // The exchange leaves `other` empty, so its destructor stops nothing.
  for (std::weak_ptr<Node>& script : std::exchange(other.scripts_, {})) scripts_.push_back(std::move(script));
}

NodePtr Content::Find(std::string_view name) const {
  const auto found = names.find(name);
  // Null both for an unknown name and for a node that has since gone.
  return found == names.end() ? nullptr : found->second.lock();
}

void Content::Start() {
  // The list is taken out first, so a second Start does not start these nodes again. They start in
  // the order of their creation.
  for (const NodePtr& node : std::exchange(unstarted, {})) {
    if (Behaviour* behaviour = Inside(node).behaviour.get()) behaviour->Start();
  }
}

std::optional<Content> Instantiate(const Document& document) { return Builder().Build(document); }

}  // namespace korvo::mv3d
