/*
 * Helpers that the chat's windows share: they read and flip settings, bring text onto one line,
 * place input controls and fill popup menus. Fonts, colours and menu texts are read from the
 * settings at each call, so a changed setting shows in the next format or menu built.
 */
#include "chat/chat_common.h"

#include "control/app/owner_draw_menu.h"
#include "control/app/settings.h"
#include "session/object_list.h"

namespace korvo {

bool IsSettingOn(std::string_view key) {
  int value = 0;
  return Settings().GetInt(key, value) && value != 0;
}

void ToggleSetting(std::string_view key) {
  Settings().StoreInt(key, IsSettingOn(key) ? 0 : 1, /*write=*/true);
}

std::string ControlPicture(unsigned char byte) {
  // Meant for bytes below 0x20 and for DEL, whose picture does not follow from its value. ESC,
  // 0x1b, gives U+241B, which the three-byte form of UTF-8 splits into E2 90 9B.
  const unsigned picture = byte == '\x7f' ? 0x2421 : 0x2400 + byte;
  return {static_cast<char>(0xe0 | (picture >> 12)), static_cast<char>(0x80 | ((picture >> 6) & 0x3f)),
          static_cast<char>(0x80 | (picture & 0x3f))};
}

std::string OnOneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Unsigned, because with a signed char the bytes of a non-ASCII letter would be negative and
    // count as control characters below.
    const auto byte = static_cast<unsigned char>(text[at]);
    // A CR LF thus gives one blank, while two LFs give two.
    if (byte == '\n' && at > 0 && text[at - 1] == '\r') continue;  // the break that the CR began
    if (byte == '\t' || byte == '\r' || byte == '\n') {
      line += ' ';
    } else if (byte < ' ' || byte == '\x7f') {
      line += ControlPicture(byte);
    } else {
      line += static_cast<char>(byte);
    }
  }
  return line;
}

CKorvoCharFormat ChatFormat(int points) {
  const CKorvoSettings& settings = Settings();
  CKorvoCharFormat format;
  format.Set(settings.GetString("[Fonts]chatFontName"), points,
             settings.GetColor("[ChatProperties]inTextRGB"), settings.GetStyle("[ChatProperties]inTextStyle"),
             settings.GetInt("[User]charSet"));
  return format;
}

void CreateChatButton(CBitmapButton& button, CWnd& parent, UINT id, std::string_view picture) {
  if (!button.Create(WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, {}, &parent, id)) AfxThrowResourceException();
  const std::string name(picture);
  button.LoadBitmaps(name, name + "_pressed", name + "_disabled");
}

std::string_view SendPicture() {
  return IsSettingOn("[World Params]rightaligned") ? "chat_send_rtl" : "chat_send";
}

void PlaceInRow(CWnd& control, CRect place, const CRect& row, bool rightAligned) {
  // Mirrors the control about the middle of the row and keeps its width. In a row from 0 to 200, a
  // place from 10 to 40 moves by 200 - 50 = 150, to 160 to 190, so the gap of 10 is now at the
  // right.
  if (rightAligned) place.OffsetRect(row.left + row.right - place.left - place.right, 0);
  control.MoveWindow(place);
}

void AppendCommand(COwnerDrawMenu& menu, ChatMenuCommand command, std::string_view key, bool enabled) {
  menu.AppendItem(MF_OWNERDRAW | (enabled ? 0 : MF_GRAYED), command, Settings().GetString(key));
}

void AppendSwitch(COwnerDrawMenu& menu, ChatMenuCommand command, std::string_view key, bool on) {
  menu.AppendItem(MF_OWNERDRAW, command, Settings().GetString(key),
                  on ? kMenuIconGreyTick : kMenuIconEmptyBox, on ? kMenuIconRedTick : kMenuIconGreenTick);
}

void AppendCancel(COwnerDrawMenu& menu) {
  menu.AppendItem(MF_OWNERDRAW, kCmdCancel, Settings().GetString("[MenuTitles]miPopupCancelName"),
                  kMenuIconGreyCross, kMenuIconBlackCross);
  menu.AppendItem(MF_SEPARATOR);
}

void AppendWindowItems(COwnerDrawMenu& menu, bool docked, bool scrollLocked) {
  // The item names what the command will do, so a docked window offers to undock.
  AppendCommand(menu, kCmdDock, docked ? "[MenuTitles]edPopupUndockName" : "[MenuTitles]edPopupDockName");
  AppendSwitch(menu, kCmdAlwaysUndock, "[MenuTitles]edPopupUndockDefName", IsSettingOn("[User]undockChat"));
  AppendCommand(menu, kCmdClear, "[MenuTitles]edPopupClearName");
  AppendSwitch(menu, kCmdScrollLock, "[MenuTitles]edPopupFreezeName", scrollLocked);
}

void TrackChatMenu(CMenu& menu, const CWnd& window, CPoint point, CWnd& owner) {
  RequireModel().GetControl().TrackPopup(menu, window.ClientToScreen(point), owner);
}

}  // namespace korvo
