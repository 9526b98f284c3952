#pragma once

#include <functional>
#include <optional>

#include "platform/mv3d/node.h"
#include "platform/win/object.h"

// The VRML97 browser as its client drives it. All calls belong on the user-interface thread. A browser runs
// without a window and without GL; BrowserWindow (browser_window.h) gives it both, and its clock.

namespace korvo::mv3d {

/** The time of the browser's events, in seconds since 1970, from the program's one clock. */
double Now();

/** The window property under which a browser's window publishes its `IUnknown*`. */
inline constexpr std::string_view kBrowserProperty = "MV3D_LPUNK";
/** The number of the browser's sound system among its internal objects (`Browser::GetInternalObject`). */
inline constexpr int kSoundObject = 7;

/** Told what happens in the browser. Like an EventOutObserver it is called while the scene is at rest, and
 * may use the browser freely or run a modal dialog. */
class BrowserObserver {
 public:
  // The bits of the mask given to Browser::SetObserver.
  static constexpr unsigned kStatusTexts = 1;
  static constexpr unsigned kLinks = 2;  // OnLoadUrl, OnAnchor
  static constexpr unsigned kViewpoint = 4;
  static constexpr unsigned kLoading = 16;  // OnUrlRequest, OnUrlError, OnSceneChanged
  static constexpr unsigned kEverything = kStatusTexts | kLinks | kViewpoint | kLoading;

  /** The description of the link under the pointer, a script's text, or "" when the pointer has left the
   * link. */
  virtual void OnStatusText(const std::string& text) = 0;
  /** `url` could not be loaded. It is spelled as it was given, but a world's URL comes without its
   * "#viewpoint". For a world that arrived but was refused, `why` says where and why, in the user's
   * language; otherwise it is empty. */
  virtual void OnUrlError(const std::string& url, const std::string& why) = 0;
  /** A script asks for `url` to be opened, with no parameter or a target alone. With both texts empty, the
   * browser is closing, and this is its last call. */
  virtual void OnLoadUrl(const std::string& url, const std::string& target) = 0;
  /** An Anchor was clicked, or a script asks for the like. `urls` is never empty. Those of the world's own
   * file are as written; others are made absolute. A link to a "#viewpoint" is followed by the browser
   * itself. */
  virtual void OnAnchor(const std::string& description, const MFString& urls, const MFString& parameters) = 0;
  /** The viewer's eye has moved. The first viewpoint of each world is reported twice. */
  virtual void OnViewpointChanged(const Vec3& position, const Rotation& orientation) = 0;
  virtual void OnSceneChanged(const std::string& url) = 0;
  /** The browser needs this http or https URL, and waits for Browser::AnswerUrlRequest. It downloads nothing
   *  itself. What is unanswered when the observer changes is asked of the new one. */
  virtual void OnUrlRequest(const std::string& url) = 0;

 protected:
  ~BrowserObserver() = default;
};

/** Who chose the URLs in a text. */
enum class Author {
  kMember,  // they reach http and https only; relative ones start at the world
  kClient,  // they may name local files too; relative ones start at the local directory
};

enum class Button { kLeft = 1, kRight = 2 };

/** How the user wants to move, each from -1 to 1 at ordinary speed. */
struct Motion {
  float forward = 0, right = 0, up = 0;
  float turnLeft = 0, lookUp = 0;
  bool operator==(const Motion&) const = default;
};

/** The bit of the browser's "eventMask" that makes "event_changed" report "mouseup". */
inline constexpr std::int32_t kMouseUpEvents = 0x10;

class Browser : public virtual IUnknown {
 public:
  /** One observer at a time; null removes it, which must happen before it is destroyed. */
  virtual bool SetObserver(BrowserObserver* observer, unsigned mask) = 0;

  /** Where relative paths of the client's own start, and where "mv3d.ini" lies. At first the home directory.
   */
  virtual void SetLocalDirectory(const std::string& directory) = 0;
  /** From now on a local file whose path this refuses counts as missing. */
  virtual void SetLocalFileCheck(std::function<bool(const std::string& path)> mayRead) = 0;

  /** Drops the world, with all nodes added to it, and loads another in the background: an http or https URL,
   * or a local file, either with an optional "#viewpoint". The end is "worldUrl_changed" or OnUrlError, and
   * never comes before this call returns. Nodes that are added meanwhile stay. An empty URL leaves the
   * browser with no world at all. */
  virtual void SetUrl(const std::string& url) = 0;
  /** The absolute URL of the loaded world; empty while there is none. */
  virtual std::string GetWorldUrl() const = 0;
  /** Status 0 means that `localFile` holds what was asked for; it is read before the call returns. */
  virtual void AnswerUrlRequest(const std::string& url, const std::string& text, const std::string& localFile,
                                int status) = 0;

  /** The DEF name of the bound Viewpoint, or else its description. Setting an unknown name does nothing. */
  virtual std::string GetViewpoint() const = 0;
  virtual void SetViewpoint(const std::string& name) = 0;

  /** A Group whose `children_changed` lists the top nodes of the text, or null when that is not VRML. The
   * text may use the world's PROTOs; a node of an unknown type is left out. Inlines load in the background,
   * in the scene or not, from the first of their URLs that works, and then send `children_changed` and
   * `isLoaded`.
   *
   *  What the text makes and loads is a guest: it has a small allowance of its own, supplies no SharedZone,
   * follows no link, binds no Viewpoint or the like, lights only itself and is walked through. */
  virtual NodePtr CreateVrmlFromString(std::string_view text, Author author = Author::kMember) = 0;
  /** A new node of a standard type or of one of the world's PROTOs, with the rights of the world; or null. */
  virtual NodePtr CreateNode(std::string_view type) = 0;
  /** The node of that DEF name in the world's own file, or null. */
  virtual NodePtr GetNode(std::string_view name) const = 0;

  /** Adding a node twice counts once. RemoveNode is false for a node that was not added. */
  virtual void AddNode(const NodePtr& node) = 0;
  virtual bool RemoveNode(const NodePtr& node) = 0;

  /** Nothing is drawn between the two; events are carried as always. Pairs nest. */
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

  /** Sets the milliseconds between the frames of an animation, and returns the previous value. However long
   * that is, the world keeps 20 frames a second, and walking is not slowed. */
  virtual int SetFrameInterval(int milliseconds) = 0;

  /** The browser's own events; empty for any other name.
   *
   *    eventOut     SFString worldUrl_changed  a world has loaded
   *    eventOut     SFNode   sharedZone        the world's node named SharedZone, or null; sent before
   * worldUrl_changed, or later if it stands in one of the world's Inlines exposedField SFInt32  eventMask see
   * kMouseUpEvents eventOut     SFNode   event_changed     always the same node, with SFString `type`,
   * SFInt32 `button` and SFBool `returnValue`; FALSE there keeps the browser's own menu away exposedField
   * SFString myAvatarURL, SFString myAvatarName, SFInt32 myAvatarGesture only kept, for the view is through
   * the user's own eyes */
  virtual EventOut GetEventOut(std::string_view name) = 0;
  virtual EventIn GetEventIn(std::string_view name) = 0;

  /** The right button's menu: 0 none, 1 the viewpoints, 2 also the ways of moving and the headlight. */
  virtual void SetMenuMode(int mode) = 0;
  /** Plays a WAV file in the background. */
  virtual bool PlaySound(const std::string& path) = 0;
  /** An object that the browser shares: number `kSoundObject` is its sound system. Null for one that it does
   * not have, and for the sound system on a machine without a sound device. */
  virtual ComPtr<IUnknown> GetInternalObject(int number) = 0;

  // What a window feeds to the browser. A test may do so too.

  /** Runs one frame: finishes loads, moves time and the viewer on, and calls the observers. */
  virtual void Advance() = 0;
  /** The milliseconds after which Advance has work; nothing while the world is at rest. */
  virtual std::optional<int> TimeToNextFrame() const = 0;

  /** Pixels; 800 by 600 until it is set. */
  virtual void SetViewSize(int width, int height) = 0;
  /** In pixels from the top left. Dragging with the left button walks, unless it began on a sensor or a link.
   */
  virtual void MovePointer(int x, int y) = 0;
  virtual void RemovePointer() = 0;
  virtual void PressButton(Button button) = 0;
  /** True when the browser's own menu should open. */
  virtual bool ReleaseButton(Button button) = 0;
  /** Holds until it is set again. */
  virtual void SetMotion(const Motion& motion) = 0;

  /** Tells the observer that the browser is closing, and drops the world. */
  virtual void Close() = 0;
};

/** A browser without a window. */
ComPtr<Browser> MakeBrowser();

/** The client's hold on a browser. It keeps a reference, so it is safe even when the window goes first. */
class CMV3DDispatch {
 public:
  /** False when the object is null or no browser. */
  bool AttachDispatch(IUnknown* object) {
    browser_ = QueryInterface<Browser>(object);
    return static_cast<bool>(browser_);
  }
  void DetachDispatch() { browser_ = nullptr; }

  Browser* get() const { return browser_.get(); }
  Browser* operator->() const { return get(); }

 private:
  ComPtr<Browser> browser_;
};

}  // namespace korvo::mv3d
