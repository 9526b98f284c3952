/*
 * Gives nodes the actions that go beyond storing fields: groups edit their children, bindable
 * nodes pass binding on to the host, and URL fields fetch pictures. MakeBehaviour chooses by the
 * node's kind. Intercept returns true for the events it takes up itself, while Start and Changed
 * set loads going.
 */
#include "platform/mv3d/nodes/behaviours.h"

#include <unordered_set>

#include "platform/mv3d/load/loader.h"
#include "platform/mv3d/scene/runtime.h"

namespace korvo::mv3d {
namespace {

class Grouping final : public Behaviour {
 public:
  using Behaviour::Behaviour;

  bool Intercept(int field, const Value& value) override {
    const bool adding = node_.Is(field, "addChildren");
    if (!adding && !node_.Is(field, "removeChildren")) return false;
    // The edit is made on a copy, which is then sent whole as one event.
    MFNode children = node_.Get<MFNode>("children");
    const MFNode& named = std::get<MFNode>(value);
    if (adding) {
      std::unordered_set<NodePtr> present(children.begin(), children.end());
      for (const NodePtr& child : named) {
        // insert() fails for a child that is present or named twice: adding B, C, C to A, B gives
        // A, B, C.
        if (present.insert(child).second) children.push_back(child);
      }
    } else {
      const std::unordered_set<NodePtr> leaving(named.begin(), named.end());
      std::erase_if(children, [&](const NodePtr& child) { return leaving.contains(child); });
    }
    node_.Send("children", std::move(children));
    return true;
  }
};

class Bindable : public Behaviour {
 public:
  using Behaviour::Behaviour;

  bool Intercept(int field, const Value& value) override {
    if (!node_.Is(field, "set_bind")) return false;
    // Without a host, or for a guest's node, the event is taken up but binds nothing.
    if (SceneHost* host = node_.runtime().host(); host && !node_.guest())
      host->Bind(node_, std::get<bool>(value));
    return true;
  }
};

/** Loads the images that a node's URL fields name. A Background is bindable besides. */
class PictureLoads final : public Bindable {
 public:
  using Bindable::Bindable;

  const std::shared_ptr<const Picture>& picture(int field) const { return loads_[field].picture; }

  void Start() override {
    // Goes over all fields, since Changed passes over those that hold no MFString.
    for (int field = 0; field < std::ssize(loads_); ++field) Changed(field);
  }

  // The old picture stays until the new one is there, so that a slide show does not flash.
  void Changed(int field) override {
    const auto* urls = std::get_if<MFString>(&node_.value(field));
    SceneHost* const host = node_.runtime().host();
    if (!urls || !host) return;
    const auto show = [this, field](std::shared_ptr<const Picture> picture) {
      loads_[field].picture = std::move(picture);
      node_.Touch();
      // This becomes the answer to the loader: false when nothing was decoded, so that the next
      // URL is tried.
      return loads_[field].picture != nullptr;
    };
    // Storing the new ticket drops the old one, so a load still under way for this field cannot
    // arrive late and replace the newer picture.
    loads_[field].ticket = host->loader().Fetch(
        {*urls, node_.origin(),
         [show](const Loader::File& file) { return show(DecodePicture(file.bytes, file.origin->realm)); },
         [show] { show(nullptr); }});
  }

 private:
  struct Load {
    Loader::Ticket ticket;
    std::shared_ptr<const Picture> picture;
  };

  // One entry for each field of the type, so that a field's number is its index here.
  std::vector<Load> loads_{node_.type().fields.size()};
};

}  // namespace

std::shared_ptr<const Picture> LoadedPicture(const SceneNode& node, std::string_view field) {
  // The cast holds only for the kinds that MakeBehaviour gives a PictureLoads, and `field` must
  // name a field of the node's type.
  return static_cast<const PictureLoads&>(*node.behaviour).picture(node.type().Find(field));
}

std::unique_ptr<Behaviour> MakeBehaviour(SceneNode& node) {
  switch (node.kind()) {
    case Kind::kAnchor:
    case Kind::kBillboard:
    case Kind::kCollision:
    case Kind::kGroup:
    case Kind::kTransform: return std::make_unique<Grouping>(node);
    case Kind::kFog:
    case Kind::kNavigationInfo:
    case Kind::kViewpoint: return std::make_unique<Bindable>(node);
    case Kind::kBackground:
    case Kind::kImageTexture: return std::make_unique<PictureLoads>(node);
    case Kind::kInline: return MakeInline(node);
    case Kind::kInterpolator: return MakeInterpolator(node);
    case Kind::kScript: return MakeScript(node);
    case Kind::kTimeSensor: return MakeTimeSensor(node);
    default: return nullptr;
  }
}

}  // namespace korvo::mv3d
