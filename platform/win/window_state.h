#pragma once

#include <map>
#include <optional>

#include "platform/win/wnd.h"

namespace korvo::win {

/** What the layer knows of one CWnd. */
struct WindowState {
  using Route = CWnd::Route;
  using Handler = std::shared_ptr<const CWnd::Handler>;  // shared, as a handler may delete its window

  explicit WindowState(CWnd& window);
  ~WindowState();
  static WindowState& Of(const CWnd& window) { return *window.state_; }
  /** Null when the window is gone. */
  static WindowState* Of(HWND window);

  void Open(CWnd* parentWindow);
  void AttachPeer(std::unique_ptr<Peer> newPeer);
  /** Ends the window, with its children. */
  void Close();
  void JoinParent(CWnd* parentWindow);
  void LeaveParent();
  void PlaceWidgetInParent();
  bool IsTopLevel() const { return parent == kNoWindow || (style & WS_POPUP) != 0; }

  Handler FindHandler(const Route& route) const;
  bool Handles(UINT message) const { return FindHandler({Route::kMessage, message, 0}) != nullptr; }
  LRESULT Dispatch(const MSG& msg);
  /** Runs the control's own handler for the notification, if it has one. */
  std::optional<LRESULT> Reflect(NMHDR& notification);
  /** Whether some handler is running. */
  static bool IsDispatching();

  /** Sends WM_SIZE if the client area has changed since the last one. */
  void ReportSize();
  /** Takes the focus out of the window, where the toolkit would hand it to some neighbour. */
  void DropFocus() const;
  void ShowWidget();
  /** An active frame hands the keyboard back, which not every window manager does, and none does off screen.
   */
  void HideWidget();

  CWnd& self;
  HWND handle = kNoWindow;
  HWND parent = kNoWindow;
  HWND activeBefore = kNoWindow;
  std::vector<HWND> children;  // with the popup windows that it owns
  std::unique_ptr<Peer> peer;
  std::vector<std::pair<Route, Handler>> handlers;
  std::map<std::string, MessageParam, std::less<>> properties;
  std::string text;
  UINT id = 0;
  UINT style = 0;
  UINT exStyle = 0;
  CSize reportedSize;
  std::optional<CRect> paintedArea;  // set while the window is being painted
  bool closing = false;
  bool wantsToolTips = false;
  bool composedText = false;
};

}  // namespace korvo::win
