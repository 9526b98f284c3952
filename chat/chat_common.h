#pragma once

#include <string>
#include <string_view>

#include "chat/char_format.h"
#include "platform/win/controls.h"
#include "session/require_model.h"

// What the chat's windows, edits and frames have in common. Not for other floors.

namespace korvo {

class CKorvoObjectList;
class CMenu;
class COwnerDrawMenu;

/** The commands of the chat's menus. */
enum ChatMenuCommand : UINT {
  kCmdCancel = 0,
  kCmdCut = 100,
  kCmdCopyInput = 101,
  kCmdPaste = 102,
  kCmdShowUrl = 501,
  kCmdMailTo = 502,
  kCmdCopyHistory = 503,
  kCmdCopyToInput = 504,
  kCmdSelectFont = 510,
  kCmdAdvancedChat = 511,
  kCmdScrollLock = 512,
  kCmdClear = 513,
  kCmdGestures = 514,
  kCmdMacros = 515,
  kCmdDock = 516,
  kCmdSend = 517,
  kCmdAlwaysUndock = 600,
};

/** The height of the input and the side of a large button. */
inline constexpr int kInputRowHeight = 23;

/** Whether a setting is present and not 0. */
bool IsSettingOn(std::string_view key);
/** Stores 1 for a setting that is off, else 0. */
void ToggleSetting(std::string_view key);

/** A control character's picture (U+2400 onwards, DEL as U+2421) in UTF-8, so that a sender's terminal
 * sequences neither run when the log is printed nor vanish from it. */
std::string ControlPicture(unsigned char byte);

/** A member's UTF-8 text on one line: each tab or line break is a blank, and every other control character
 * its picture, as in the log. */
std::string OnOneLine(std::string_view text);

/** The chat font and the input's colour and style, at this size. */
CKorvoCharFormat ChatFormat(int points);

/** Makes a button of the pictures `picture`, `picture`_pressed and `picture`_disabled. */
void CreateChatButton(CBitmapButton& button, CWnd& parent, UINT id, std::string_view picture);

/** The send button's picture, which points the other way when the input row is mirrored. */
std::string_view SendPicture();

/** Places a control of the input row, which is mirrored when `rightAligned`. */
void PlaceInRow(CWnd& control, CRect place, const CRect& row, bool rightAligned);

// Each of these takes the settings key of the item's text.
void AppendCommand(COwnerDrawMenu& menu, ChatMenuCommand command, std::string_view key, bool enabled = true);
void AppendSwitch(COwnerDrawMenu& menu, ChatMenuCommand command, std::string_view key, bool on);
/** The cancel item and the line below it. */
void AppendCancel(COwnerDrawMenu& menu);
/** Dock or undock, always undock, clear, and scroll lock. */
void AppendWindowItems(COwnerDrawMenu& menu, bool docked, bool scrollLocked);

/** Shows a menu at a point of `window`'s client area. */
void TrackChatMenu(CMenu& menu, const CWnd& window, CPoint point, CWnd& owner);

}  // namespace korvo
