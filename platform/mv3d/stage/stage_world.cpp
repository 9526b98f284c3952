/*
 * Loads worlds and swaps them in, makes nodes from text, and looks after bindings and links.
 * SetUrl drops the old world and starts a load, whose callback ShowWorld instantiates the
 * document, takes over its content, binds the first nodes and starts it. DropWorld replaces the
 * whole World object, so viewer, pointer and bindings begin afresh, while ownEvents_, the observer
 * and the local directory stay with the stage. News for the client mostly goes through Tell.
 */
#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/parse/builtin_types.h"
#include "platform/mv3d/stage/stage.h"
#include "platform/mv3d/stage/survey.h"
#include "platform/mv3d/view/texts.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/sound/wav_player.h"
#include "platform/web/url.h"

namespace korvo::mv3d {
namespace {

constexpr std::string_view kOwnEvents = R"(
    eventOut SFString worldUrl_changed, eventOut SFNode sharedZone, eventOut SFNode event_changed,
    exposedField SFInt32 eventMask 0, exposedField SFString myAvatarURL "", exposedField SFString myAvatarName "",
    exposedField SFInt32 myAvatarGesture 0)";
constexpr std::string_view kTargetKey = "target=";
constexpr std::string_view kMouseEvent =
    "eventOut SFString type, eventOut SFInt32 button, exposedField SFBool returnValue TRUE";

void StoreQuietly(const NodePtr& node, std::string_view field, Value value) {
  Inside(node).Store(Inside(node).type().Find(field), std::move(value));
}

}  // namespace

ComPtr<Browser> MakeBrowser() { return MakeObject<Stage>(); }

Stage::Stage()
    : loader_({[this](const std::string& url) {
                 Tell(BrowserObserver::kLoading, [url](BrowserObserver& to) { to.OnUrlRequest(url); });
               },
               [this](const std::string& url) { ReportUrlError(url); }, [this] { Wake(); }}),
      world_(std::make_unique<World>(static_cast<SceneHost&>(*this))),
      localDirectory_(os::HomeDirectory()) {
  const OriginPtr origin = MakeOrigin(false, {}, false);
  ownEvents_ = SceneNode::Create(DeclareType("Browser", Kind::kInert, kOwnEvents), origin);
  mouseEvent_ = SceneNode::Create(DeclareType("Event", Kind::kInert, kMouseEvent), origin);
  StoreQuietly(ownEvents_, "event_changed", mouseEvent_);
  runtime_->setHost(this);
}

// The runtime holds a pointer to its host, which must not outlast the stage.
Stage::~Stage() { runtime_->setHost(nullptr); }

void Stage::Close() {
  const ComPtr<Stage> alive(this);
  // Called directly and not through Tell, because a call that the runtime ran later would find
  // observer_ already null.
  if (observer_ && (mask_ & BrowserObserver::kLinks)) observer_->OnLoadUrl({}, {});
  observer_ = nullptr;
  DropWorld();
}

bool Stage::SetObserver(BrowserObserver* observer, unsigned mask) {
  // A new observer has not heard the requests made to the former one. Setting the same observer
  // again changes nothing but the mask.
  if (observer != observer_) loader_.RepeatRequests();
  observer_ = observer;
  mask_ = mask;
  return true;
}

// Observer and mask are looked at when the call runs, not when it is handed in. A call that is
// still waiting when the observer is taken away does nothing, and one that waits through a change
// of observer goes to the new one.
void Stage::Tell(unsigned topic, std::function<void(BrowserObserver&)> call) {
  runtime_->Notify([this, topic, call = std::move(call)] {
    if (observer_ && (mask_ & topic)) call(*observer_);
  });
}

// An observer may let go of the browser.
void Stage::CallObservers() {
  const ComPtr<Stage> alive(this);
  runtime_->CallObservers();
}

void Stage::SetLocalDirectory(const std::string& directory) {
  localDirectory_ = os::AsDirectory(os::AbsolutePath(directory));
}

// Each call makes a realm of its own. Survey asks the realm of an added node for its allowance, so
// nodes made by separate calls do not share one.
OriginPtr Stage::MakeOrigin(bool guest, std::string url, bool reachesLocalFiles) const {
  return std::make_shared<Origin>(
      Origin{std::make_shared<Realm>(Realm{runtime_, guest}), std::move(url), reachesLocalFiles});
}

void Stage::DropWorld() {
  // OfferZone sends a zone only while this field is empty, so without this the next world could
  // not offer its own.
  StoreQuietly(ownEvents_, "sharedZone", NodePtr());
  // The pointer leaves while the world and the frame it was last in are still there.
  world_->pointer.MoveTo(std::nullopt, frame());
  world_ = std::make_unique<World>(static_cast<SceneHost&>(*this));
  steeringFrom_.reset();
  // The new World has a new walker, which learns of keys still held down only by this call. The
  // drag is cleared first, so that it does not go on in the new world.
  Steer();
  ++frameNumber_;
  runtime_->Invalidate();
}

void Stage::SetUrl(const std::string& url) {
  DropWorld();
  if (url.empty()) return;
  world_->state = State::kLoading;
  // Kept without its fragment, as ReportUrlError compares it that way. A URL that is nothing but a
  // fragment stays whole, since cutting it would leave nothing.
  world_->askedUrl = url.starts_with('#') ? url : SplitFragment(url).url;
  world_->load = std::make_unique<DocumentLoad>(
      loader_, MFString{url}, MakeOrigin(false, web::FileUrlOf(localDirectory_), true),
      [this](const auto& document, const std::string& viewpoint) { ShowWorld(document, viewpoint); });
}

// A null document means that the load failed, and the load's own problem explains why. A document
// that is there but cannot be instantiated is reported as too large.
void Stage::ShowWorld(const std::shared_ptr<const Document>& document, const std::string& viewpoint) {
  World& world = *world_;
  std::optional<Content> content = document ? Instantiate(*document) : std::nullopt;
  std::string why;
  if (document && !content) {
    why = Translate(kTooLargeText, localDirectory_);
  } else if (!document && world.load && world.load->problem()) {
    why = Explain(*world.load->problem(), localDirectory_);
  }
  world.load.reset();
  world.state = content ? State::kShowing : State::kFailed;
  runtime_->Invalidate();
  if (!content) {
    return Tell(BrowserObserver::kLoading,
                [url = world.askedUrl, why](BrowserObserver& to) { to.OnUrlError(url, why); });
  }

  // MakeContent may have put scripts into the present content while the world was loading. The
  // assignment below would drop them, so they move over first.
  content->scripts.Adopt(std::move(world.content.scripts));
  world.content = std::move(*content);
  world.document = document;
  world.url = document->origin->url;
  world.reportsOwed = 2;
  world.bindings = {};
  // Bound before BindFirst, which leaves a kind alone once it has a node on top. A fragment that
  // names no Viewpoint is passed over, and the first one of the world is taken.
  if (const NodePtr named = GetNode(viewpoint); named && Inside(named).kind() == Kind::kViewpoint)
    Bind(Inside(named), true);
  BindFirst();
  world.content.Start();

  if (const NodePtr zone = GetNode(kZoneName)) OfferZone(zone);
  Tell(BrowserObserver::kLoading, [url = world.url](BrowserObserver& to) { to.OnSceneChanged(url); });
  Inside(ownEvents_).Send("worldUrl_changed", world.url);
}

// The Viewpoint comes first: which level of an LOD the world holds depends on where it is seen from.
void Stage::BindFirst() {
  World& world = *world_;
  const auto bindFirst = [&](bool viewpoint) {
    for (const NodePtr& node : FirstBindables(world.content.roots, world.viewer.CameraFor(view_).pose)) {
      SceneNode& first = Inside(node);
      if ((first.kind() == Kind::kViewpoint) == viewpoint && !world.bindings.Top(first.kind()))
        Bind(first, true);
    }
  };
  bindFirst(true);
  // Puts the walker at the Viewpoint at once, so that the second pass looks from there and not
  // from where a new walker stands. The survey is needed for the Viewpoint's place within its
  // parent groups.
  world.viewer.ReturnToViewpoint();
  world.viewer.Follow(world.bindings.Top(Kind::kViewpoint), nullptr,
                      Survey(world.content.roots, {}, world.viewer.CameraFor(view_)));
  bindFirst(false);
}

// The client takes an error about the world's URL for the end of the world, so no avatar may cause one by
// naming it.
void Stage::ReportUrlError(const std::string& url) {
  // Fragments are cut on both sides, so that the same file asked for with another viewpoint still
  // counts as the world's URL.
  if (SplitFragment(url).url == SplitFragment(world_->askedUrl).url) return;
  Tell(BrowserObserver::kLoading, [url](BrowserObserver& to) { to.OnUrlError(url, {}); });
}

void Stage::AnswerUrlRequest(const std::string& url, const std::string&, const std::string& localFile,
                             int status) {
  // The loader gets an empty file name for a request that failed, whatever `localFile` says.
  loader_.Answer(url, status == 0 ? localFile : std::string());
}

void Stage::OfferZone(const NodePtr& zone) {
  if (!Inside(ownEvents_).Get<NodePtr>("sharedZone")) Inside(ownEvents_).Send("sharedZone", zone);
}

void Stage::ReplaceWorld(MFNode nodes) {
  // The nodes are just put by: the present content is untouched when this returns.
  world_->replacement = std::move(nodes);
  Wake();
}

// Parses with the world's prototypes at hand, so that the text can use them; before a world is
// shown there are none. Text that does not parse and content that cannot be instantiated both give
// nullopt.
std::optional<Content> Stage::MakeContent(std::string_view text, OriginPtr origin) {
  static const Prototypes kNoPrototypes;
  const auto document =
      Parse(text, std::move(origin), world_->document ? world_->document->prototypes : kNoPrototypes);
  std::optional<Content> content = document ? Instantiate(*document) : std::nullopt;
  if (!content) return std::nullopt;
  // The world keeps the scripts, because the callers hold on to no more than the root nodes and
  // let the rest of the content go.
  world_->content.scripts.Adopt(std::move(content->scripts));
  content->Start();
  return content;
}

NodePtr Stage::CreateVrmlFromString(std::string_view text, Author author) {
  const bool own = author == Author::kClient;
  // Text from the client is based on the local directory and may reach local files. Text from
  // elsewhere is based on the world's URL and may not. The nodes count as guests in both cases,
  // unlike those of CreateNode.
  const OriginPtr origin = MakeOrigin(true, own ? web::FileUrlOf(localDirectory_) : world_->url, own);
  const std::optional<Content> content = MakeContent(text, origin);
  NodePtr group = content ? SceneNode::Create(BuiltinType("Group"), origin) : nullptr;
  if (!group) return nullptr;
  Inside(group).behaviour = MakeBehaviour(Inside(group));
  StoreQuietly(group, "children", content->roots);
  return group;
}

NodePtr Stage::CreateNode(std::string_view type) {
  const std::optional<Content> content =
      MakeContent(std::string(type) + " {}", MakeOrigin(false, world_->url, false));
  const NodePtr node = content && !content->roots.empty() ? content->roots.front() : nullptr;
  // The string may hold more than the name of a type. "Group {} Shape" would parse as two nodes,
  // but the first one's type, "Group", differs from the whole string, so the result is null.
  return node && node->getType() == type ? node : nullptr;
}

void Stage::AddNode(const NodePtr& node) {
  MFNode& added = world_->added;
  // Survey visits the list entry by entry, so a node listed twice would be drawn twice.
  if (!node || std::find(added.begin(), added.end(), node) != added.end()) return;
  added.push_back(node);
  runtime_->Invalidate();
}

bool Stage::RemoveNode(const NodePtr& node) {
  if (std::erase(world_->added, NodePtr(node)) == 0) return false;
  runtime_->Invalidate();
  return true;
}

// Follow jumps by itself only when the Viewpoint is another one than before. Binding the same one
// again moves the user back because ReturnToViewpoint is asked for here.
void Stage::Bind(SceneNode& node, bool bound) {
  // Beaming moves the one Viewpoint and binds it again.
  if (bound && node.kind() == Kind::kViewpoint && node.Get<bool>("jump")) world_->viewer.ReturnToViewpoint();
  world_->bindings.Bind(node, bound);
}

std::string Stage::GetViewpoint() const {
  const NodePtr bound = world_->bindings.Top(Kind::kViewpoint);
  if (!bound) return {};
  for (const auto& [name, node] : world_->content.names) {
    if (const NodePtr named = node.lock(); named && Inside(named).Resolved() == bound.get()) return name;
  }
  // A Viewpoint without a name goes by its description. FindViewpoint looks for both too, names
  // first.
  return Inside(bound).Get<std::string>("description");
}

MFNode Stage::NamedViewpoints() const {
  MFNode viewpoints;
  // Taken from the frame, so the list holds what the last survey reached: a Viewpoint in a choice
  // that its Switch does not show is absent, and so are those of guests.
  for (const Placed& bindable : frame().bindables) {
    const SceneNode& node = Inside(bindable.node);
    if (node.kind() == Kind::kViewpoint && !node.Get<std::string>("description").empty())
      viewpoints.push_back(bindable.node);
  }
  return viewpoints;
}

// A name that belongs to a node of another kind does not end the search; the descriptions are
// tried next.
NodePtr Stage::FindViewpoint(const std::string& name) const {
  const NodePtr named = GetNode(name);
  SceneNode* const resolved = named ? Inside(named).Resolved() : nullptr;
  if (resolved && resolved->kind() == Kind::kViewpoint) return resolved->shared_from_this();
  for (const NodePtr& viewpoint : NamedViewpoints()) {
    if (Inside(viewpoint).Get<std::string>("description") == name) return viewpoint;
  }
  return nullptr;
}

void Stage::SetViewpoint(const std::string& name) {
  if (const NodePtr viewpoint = FindViewpoint(name)) Bind(Inside(viewpoint), true);
  CallObservers();
}

/** False when nothing is left for the client to do. */
bool Stage::PrepareLink(const Origin& writtenIn, MFString& urls) {
  std::erase(urls, "");
  // When the first URL is a fragment, as in "#Entry", the link stays within the world. The
  // remaining URLs are ignored, even if no such Viewpoint exists.
  if (!urls.empty() && urls.front().starts_with('#')) {
    if (const NodePtr viewpoint = FindViewpoint(urls.front().substr(1))) Bind(Inside(viewpoint), true);
    return false;
  }
  std::erase_if(urls, [&](const std::string& url) {
    return !writtenIn.reachesLocalFiles && web::SchemeOf(url) == "file";
  });
  for (std::string& url : urls) {
    // Once handed on, a URL no longer shows which document it came from, so one written outside
    // the world's own document is made absolute here. The world's own stay as they were written.
    if (writtenIn.url != world_->url) url = AbsoluteUrl(url, writtenIn.url);
  }
  return !urls.empty();
}

void Stage::FollowLink(const Origin& writtenIn, const std::string& description, MFString urls,
                       const MFString& parameters) {
  if (!PrepareLink(writtenIn, urls)) return;
  Tell(BrowserObserver::kLinks, [=](BrowserObserver& to) { to.OnAnchor(description, urls, parameters); });
}

void Stage::OpenUrl(const Origin& writtenIn, MFString urls, const MFString& parameters) {
  // No parameters, or a single one such as "target=main", make a plain load of the first URL, here
  // with the target "main". With others the client gets the whole list of URLs and parameters
  // through OnAnchor.
  const bool onlyATarget = parameters.size() == 1 && parameters.front().starts_with(kTargetKey);
  if (!parameters.empty() && !onlyATarget) return FollowLink(writtenIn, {}, std::move(urls), parameters);
  if (!PrepareLink(writtenIn, urls)) return;
  // The list has a front, as PrepareLink returns false for an empty one.
  Tell(BrowserObserver::kLinks, [url = AbsoluteUrl(urls.front(), writtenIn.url),
                                 target = onlyATarget ? parameters.front().substr(kTargetKey.size()) : ""](
                                    BrowserObserver& to) { to.OnLoadUrl(url, target); });
}

void Stage::ShowStatus(const std::string& text) {
  Tell(BrowserObserver::kStatusTexts, [text](BrowserObserver& to) { to.OnStatusText(text); });
}

bool Stage::PlaySound(const std::string& path) { return sound::PlayWavFile(path); }

ComPtr<IUnknown> Stage::GetInternalObject(int number) {
  if (number != kSoundObject) return nullptr;
  // Made when first asked for and then kept, so later calls get the same object.
  if (!sound_) sound_ = sound::SoundSystem::Create();
  return sound_;
}

}  // namespace korvo::mv3d
