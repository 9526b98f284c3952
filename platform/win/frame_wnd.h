#pragma once

#include "platform/win/wnd.h"

namespace korvo {

/** A resizable main window with a title, an icon and a status bar below its client area. Closing it
 *  sends WM_CLOSE; it does not end the message loop by itself. */
class CFrameWnd : public CWnd {
 public:
  /** Makes the frame, hidden, with `icon` from resources/images/. It is no larger than the screen. */
  bool Create(std::string_view title, CSize size, std::string_view icon);

  /** Moves the frame to a place of an earlier run, no larger than the screen. False, with the frame left
   *  where it is, when its top edge, where it is held to be moved, would not lie on any screen. */
  bool PlaceOnScreen(const CRect& place);

  /** Where the frame stands, its title bar and borders included, and whether it is maximized: a text of one
   *  line, for a settings file. Empty before the frame exists. */
  std::string SaveGeometry() const;
  /** Brings back what `SaveGeometry` gave, whole on a screen, shrunk to fit if need be, and on another screen
   *  when that one is gone. False, with the frame left where it is, for a text that is no saved geometry. */
  bool RestoreGeometry(std::string_view saved);

  /** The smallest client area to which the user can shrink the frame. */
  void SetMinimumSize(CSize size);

  void SetStatusText(std::string_view text);
  std::string GetStatusText() const;
  /** Puts a small button at the end of the status bar, in place of an earlier one with this id. It posts the
   *  command `id`, and never takes the focus. */
  void AddStatusButton(UINT id, std::string_view picture, std::string_view toolTip);

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

}  // namespace korvo
