/*
 * Ties a loaded world, its runtime, the viewer and the pointer together behind the browser
 * interface. The window asks TimeToNextFrame how long to wait, calls Advance, and draws frame()
 * again when frameNumber() has risen. What belongs to one world sits in World, so that it can be
 * dropped as a whole, while the runtime, loader, observer and timing outlast it. Scene nodes reach
 * the stage through SceneHost, whose base is private so that clients do not see those calls.
 */
#pragma once

#include "platform/mv3d/browser.h"
#include "platform/mv3d/load/content.h"
#include "platform/mv3d/load/document_load.h"
#include "platform/mv3d/stage/bindings.h"
#include "platform/mv3d/stage/pointer.h"
#include "platform/mv3d/stage/region_sensors.h"
#include "platform/mv3d/stage/viewer.h"
#include "platform/mv3d/stage/whereabouts.h"
#include "platform/sound/ring_buffer.h"

namespace korvo::mv3d {

/** The browser. Its members are in stage_world.cpp, stage_frames.cpp and stage_input.cpp. */
class Stage final : public Browser, private SceneHost {
 public:
  enum class State { kEmpty, kLoading, kFailed, kShowing };

  Stage();
  ~Stage() override;

  bool SetObserver(BrowserObserver* observer, unsigned mask) override;
  void SetLocalDirectory(const std::string& directory) override;
  void SetLocalFileCheck(std::function<bool(const std::string&)> mayRead) override {
    loader_.setMayRead(std::move(mayRead));
  }
  void SetUrl(const std::string& url) override;
  // Like the other accessors here, reads world_ without a check, so a World has to be in place
  // whenever one of them is called.
  std::string GetWorldUrl() const override { return world_->url; }
  void AnswerUrlRequest(const std::string& url, const std::string& text, const std::string& localFile,
                        int status) override;
  std::string GetViewpoint() const override;
  void SetViewpoint(const std::string& name) override;
  NodePtr CreateVrmlFromString(std::string_view text, Author author) override;
  NodePtr CreateNode(std::string_view type) override;
  NodePtr GetNode(std::string_view name) const override { return world_->content.Find(name); }
  void AddNode(const NodePtr& node) override;
  bool RemoveNode(const NodePtr& node) override;
  // Updates nest. While any is open, Advance still loads, ticks and walks but leaves the frame as
  // it was.
  void BeginUpdate() override { ++openUpdates_; }
  void EndUpdate() override;
  // Returns the interval that held until now. The new one is stored as given and brought into
  // range only when TimeToNextFrame uses it.
  int SetFrameInterval(int milliseconds) override;
  EventOut GetEventOut(std::string_view name) override { return ownEvents_->getEventOut(name); }
  EventIn GetEventIn(std::string_view name) override { return ownEvents_->getEventIn(name); }
  void SetMenuMode(int mode) override { menuMode_ = mode; }
  bool PlaySound(const std::string& path) override;
  ComPtr<IUnknown> GetInternalObject(int number) override;
  // Works one frame: loading, timed events, walking, a new frame if needed, then the observers.
  void Advance() override;
  // In milliseconds, 0 when a frame is already due. Empty means that nothing is waiting, and the
  // caller may sleep until the wake handler is called.
  std::optional<int> TimeToNextFrame() const override;
  void SetViewSize(int width, int height) override;
  void MovePointer(int x, int y) override;
  void RemovePointer() override;
  void PressButton(Button button) override;
  bool ReleaseButton(Button button) override;
  void SetMotion(const Motion& motion) override;
  void Close() override;

  // For the window.

  /** Called when TimeToNextFrame may have become shorter. */
  void SetWakeHandler(std::function<void()> handler) { wakeHandler_ = std::move(handler); }
  State state() const { return world_->state; }
  // Refers into the current World, so the reference must not be kept once that world may have been
  // dropped.
  const Frame& frame() const { return world_->frame; }
  /** Rises whenever frame() or state() has changed. */
  std::uint64_t frameNumber() const { return frameNumber_; }
  bool pointerIsOverSomething() const { return world_->pointer.overSomething(); }
  const std::string& localDirectory() const { return localDirectory_; }
  int menuMode() const { return menuMode_; }
  const Viewer& viewer() const { return world_->viewer; }
  void ChooseGait(Gait gait) { world_->viewer.ChooseGait(gait); }
  void ChooseHeadlight(bool on);
  void ReturnToViewpoint();
  /** Takes some steps forwards, or backwards when negative. */
  void Nudge(float steps);
  /** The Viewpoints that have a description. */
  MFNode NamedViewpoints() const;

 private:
  /** Everything that goes when another world comes. */
  struct World {
    // Only the pointer needs the host, for status text and links.
    explicit World(SceneHost& host) : pointer(host) {}

    State state = State::kEmpty;
    std::string askedUrl;  // as the client spelled it, without the fragment
    std::string url;
    std::unique_ptr<DocumentLoad> load;
    std::shared_ptr<const Document> document;
    // Its roots are what Refresh surveys, together with added.
    Content content;
    // Nodes waiting to become the roots. Advance puts them in place at the start of a frame,
    // before the clock ticks, and empties this again.
    std::optional<MFNode> replacement;
    MFNode added;
    Bindings bindings;
    Whereabouts backgroundWhereabouts;  // of a bound Background that the world does not show
    Viewer viewer;
    Pointer pointer;
    RegionSensors regionSensors;
    // Replaced whole by each survey, so whatever is set on it beforehand is lost.
    Frame frame;
    int reportsOwed = 0;  // of the viewpoint, whether or not it has moved
  };

  Loader& loader() override { return loader_; }
  void Wake() override;
  void Bind(SceneNode& node, bool bound) override;
  void OfferZone(const NodePtr& zone) override;
  void FollowLink(const Origin& writtenIn, const std::string& description, MFString urls,
                  const MFString& parameters) override;
  void OpenUrl(const Origin& writtenIn, MFString urls, const MFString& parameters) override;
  void ShowStatus(const std::string& text) override;
  void ReplaceWorld(MFNode nodes) override;
  float speed() const override { return world_->viewer.walker().speed(); }
  float frameRate() const override { return frameRate_; }

  void DropWorld();
  void ShowWorld(const std::shared_ptr<const Document>& document, const std::string& viewpoint);
  /** Binds the first node of each bindable kind that the world holds, where nothing is bound yet. */
  void BindFirst();
  void ReportUrlError(const std::string& url);
  OriginPtr MakeOrigin(bool guest, std::string url, bool reachesLocalFiles) const;
  std::optional<Content> MakeContent(std::string_view text, OriginPtr origin);
  NodePtr FindViewpoint(const std::string& name) const;
  bool PrepareLink(const Origin& writtenIn, MFString& urls);
  void Tell(unsigned topic, std::function<void(BrowserObserver&)> call);
  void CallObservers();

  void Walk(float seconds);
  // Surveys the scene again if it or the camera has changed, and raises frameNumber_ when it does.
  void Refresh();
  void ReportViewpoint();
  void Steer();
  bool OfferMouseUp(Button button);

  // Declared before world_, and therefore destroyed after it, so the nodes of the last world still
  // have their runtime while they go.
  std::shared_ptr<Runtime> runtime_ = std::make_shared<Runtime>();
  std::function<void()> wakeHandler_;
  Loader loader_;
  NodePtr ownEvents_;
  NodePtr mouseEvent_;
  // Destroyed before the runtime and the loader above it.
  std::unique_ptr<World> world_;
  BrowserObserver* observer_ = nullptr;
  unsigned mask_ = 0;
  std::string localDirectory_;
  int menuMode_ = 2;
  ComPtr<sound::SoundSystem> sound_;  // made when first asked for
  // How many BeginUpdate calls still lack their EndUpdate.
  int openUpdates_ = 0;

  // Milliseconds; the pace while walking, whatever interval the client has set.
  static constexpr int kFullRateInterval = 15;
  int frameInterval_ = kFullRateInterval;
  // When Advance last ran, in seconds as Now() counts them.
  double lastFrame_ = 0;
  // When the runtime next has something timed to do, as its last Tick said, or kNever.
  double nextTick_ = kNever;
  // Set by Wake and cleared early in Advance, so a Wake during a frame brings about another one.
  bool awake_ = false;
  // Whether the walker was moving after the last frame; tells Advance if the time since then was
  // spent walking.
  bool wasWalking_ = false;
  // From the last two calls of Advance alone, not an average; kept as it was when no time passed
  // between them.
  float frameRate_ = 0;
  std::uint64_t frameNumber_ = 0;
  Camera view_;
  // The pose observers were last told of. It stays when the world changes, so a new world with the
  // same pose reports only what reportsOwed asks for.
  Pose reportedPose_;

  Motion motion_;
  std::optional<Pointer::Position> steeringFrom_;
};

}  // namespace korvo::mv3d
