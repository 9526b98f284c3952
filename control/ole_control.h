#pragma once

#include <map>
#include <span>
#include <string>

#include "platform/win/dispatch.h"
#include "platform/win/wnd.h"

// The contract between a control and the page that embeds it.

namespace korvo {

/** The control's place in the page. The container implements it, and outlives the control's use of it. */
class ControlSite {
 public:
  /** The window that holds the control, and where in it the control lies. */
  virtual CWnd& GetContainerWindow() = 0;
  virtual CRect GetControlRect() const = 0;

  /** The status bar of the frame in which the control is active. */
  virtual void SetStatusText(const std::string& text) = 0;

  /** Remembers that the user has been told why `scene` has no 3D view: false when that was so already. The
   *  page keeps this across the controls that it loads, for as long as it runs. */
  virtual bool RememberRefusedScene(const std::string& scene) = 0;

  /** Opens a URL in a frame. Must not unload the control before the call has returned. */
  virtual void HlinkSimpleNavigateToString(const std::string& url, const std::string& target) = 0;

 protected:
  ~ControlSite() = default;
};

/** The properties that a page keeps for its control, on their way in or out. */
struct CPropExchange {
  bool loading = true;
  std::map<std::string, std::string> properties;
  int majorVersion = 0;
  int minorVersion = 0;
};

inline constexpr UINT OLECMDID_REFRESH = 22;
inline constexpr UINT OLECMDID_STOP = 23;
inline constexpr UINT OLECMDID_ONUNLOAD = 37;

struct OLECMD {
  UINT id = 0;
  UINT state = 0;
};

/** Takes the container's commands. */
class IOleCommandTarget : public virtual IUnknown {
 public:
  virtual HRESULT QueryStatus(std::span<OLECMD> commands) = 0;
  virtual HRESULT Exec(UINT command) = 0;
};

enum OleVerb {
  OLEIVERB_PRIMARY = 0,  // Edit
  OLEIVERB_SHOW = -1,
  OLEIVERB_HIDE = -3,
  OLEIVERB_PROPERTIES = -7,
};

/** A window that lives in a container's page, has dispatch methods and fires events. */
class COleControl : public CWnd, public DispatchObject {
 public:
  /** A flag of `GetControlFlags`: the control wants to hear of the mouse even while it is inactive. */
  static constexpr UINT kPointerInactive = 1 << 0;

  /** Comes before everything else, and again with null when the container lets go. */
  void SetClientSite(ControlSite* site);
  ConnectionPoint& GetEvents() { return events_; }

  virtual void DoPropExchange(CPropExchange& exchange) = 0;

  /** Creates the window if there is none, and shows it. False when that fails. With `uiActivate` the control
   *  also takes the keyboard, unless one of its windows has it already. */
  bool OnActivateInPlace(bool uiActivate);

  /** False for a verb that is unknown or fails. */
  virtual bool OnDoVerb(int verb);

  virtual UINT GetControlFlags() const { return 0; }

 protected:
  virtual bool OnOpen();
  virtual void OnHide();
  virtual void OnProperties() = 0;

  ControlSite* GetClientSite() const { return site_; }
  /** The site while the control is active in it, else null. */
  ControlSite* GetInPlaceFrame() const { return inPlaceActive_ ? site_ : nullptr; }

 private:
  bool HasFocusWithin();

  ControlSite* site_ = nullptr;
  bool inPlaceActive_ = false;
  ConnectionPoint events_;
};

}  // namespace korvo
