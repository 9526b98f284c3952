/*
 * Fills a node with the content of the document that its url names. Load starts fetching, and Show
 * takes the result, instantiates and starts it, then sends its roots as children_changed and the
 * outcome as isLoaded.
 */
#include "platform/mv3d/load/content.h"
#include "platform/mv3d/load/document_load.h"
#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/scene/runtime.h"

namespace korvo::mv3d {
namespace {

class Inline final : public Behaviour {
 public:
  using Behaviour::Behaviour;

  void Start() override {
    if (!node_.Get<MFString>("url").empty()) Load();
  }

  void Changed(int) override { Load(); }

 private:
  void Load() {
    SceneHost* const host = node_.runtime().host();
    if (!host) return;
    load_ = std::make_unique<DocumentLoad>(
        host->loader(), node_.Get<MFString>("url"), node_.origin(),
        [this](const auto& document, const std::string&) { Show(document.get()); });
  }

  void Show(const Document* document) {
    // The events sent below could drop the last other reference to this node, so Show holds one
    // until it returns.
    const NodePtr alive = node_.shared_from_this();
    load_.reset();
    std::optional<Content> content = document ? Instantiate(*document) : std::nullopt;
    scripts_ = content ? std::move(content->scripts) : ScriptScope();
    if (content) {
      content->Start();
      node_.Send("children_changed", content->roots);
      if (const NodePtr zone = content->Find(kZoneName); zone && !node_.guest())
        node_.runtime().host()->OfferZone(zone);
    } else if (!node_.Get<MFNode>("children_changed").empty()) {
      // Sent only when something was shown before, so a first load that fails changes isLoaded
      // alone.
      node_.Send("children_changed", MFNode());
    }
    node_.Send("isLoaded", content.has_value());
  }

  std::unique_ptr<DocumentLoad> load_;
  ScriptScope scripts_;
};

}  // namespace

std::unique_ptr<Behaviour> MakeInline(SceneNode& node) { return std::make_unique<Inline>(node); }

}  // namespace korvo::mv3d
