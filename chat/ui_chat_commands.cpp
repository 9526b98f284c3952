// A chat window's buttons, its options menu and its font.

#include "chat/chat_common.h"
#include "chat/chat_settings_dialogs.h"
#include "chat/ui_chat.h"
#include "control/app/owner_draw_menu.h"
#include "control/app/settings.h"
#include "platform/win/font_dialog.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr int kSmallestPoints = 6;
constexpr int kLargestPoints = 22;
constexpr int kPointsStep = 2;

}  // namespace

bool CKorvoUIChat::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CWnd::OnCommand(wParam, lParam);
  const HWND handle = GetSafeHwnd();
  RunCommand(LOWORD(wParam));
  if (IsWindow(handle)) SetInputFocus();
  return true;
}

void CKorvoUIChat::RunCommand(UINT command) {
  ChatSettingsDialogs* dialogs = ChatSettingsDialogs::Get();
  switch (command) {
    case kSendButton: return ShowMacroMenu();
    case kCloseButton: return CloseChat();
    case kOptionsButton: return ShowOptionsMenu();
    case kFontLargerButton: return OnFontLarger();
    case kFontSmallerButton: return OnFontSmaller();
    case kCmdSelectFont: return SelectChatFont(true);
    case kCmdAdvancedChat: return ToggleSetting("[User]advancedChat");
    case kCmdAlwaysUndock: return ToggleSetting("[User]undockChat");
    case kCmdScrollLock: return history_.SetScrollLock(!history_.IsScrollLocked());
    case kCmdDock: return IsDocked() ? Undock() : Dock(true);
    case kCmdSend: return GetInput().Send(false);
    case kCmdClear:
      history_.SetWindowText("");
      input_.SetWindowText("");
      return;
    case kCmdGestures:
      if (dialogs != nullptr) dialogs->RunBodyLanguageDialog();
      return;
    case kCmdMacros:
      if (dialogs != nullptr) dialogs->RunChatMacroDialog();
      return;
    default:
      if (command > kChatMacroCommandBase) SendMacro(command, false);
  }
}

void CKorvoUIChat::ShowOptionsMenu() {
  COwnerDrawMenu menu(this);
  AppendCancel(menu);
  AppendWindowItems(menu, IsDocked(), history_.IsScrollLocked());
  menu.AppendItem(MF_SEPARATOR);
  AppendCommand(menu, kCmdGestures, "[CommonString]titleSettings3Name");
  AppendCommand(menu, kCmdMacros, "[CommonString]titleSettings6Name");
  AppendCommand(menu, kCmdSelectFont, "[MenuTitles]edPopupSelectFont");
  TrackChatMenu(menu, optionsButton_, {}, *this);
}

void CKorvoUIChat::OnFontLarger() {
  const int points = lineFormat_.GetSize();
  ApplyFontSize(points < kLargestPoints ? points + kPointsStep : points);
}

void CKorvoUIChat::OnFontSmaller() {
  const int points = lineFormat_.GetSize();
  ApplyFontSize(points > kSmallestPoints ? points - kPointsStep : points);
}

void CKorvoUIChat::ApplyFontSize(int points) {
  Settings().StoreInt("[Fonts]chatFontSize", points, /*write=*/true);
  lineFormat_.SetSize(points);
  AppendFontSample();
}

void CKorvoUIChat::AppendFontSample() {
  history_.SetParaFormat({});
  history_.AppendText(lineFormat_.GetFaceName() + " " + std::to_string(lineFormat_.GetSize()) + "\r\n",
                      lineFormat_);
}

void CKorvoUIChat::SelectChatFont(bool sample) {
  const HWND handle = GetSafeHwnd();
  const FontChoice current{lineFormat_.GetFaceName(), lineFormat_.GetSize(),
                           (lineFormat_.dwEffects & CFE_BOLD) != 0,
                           (lineFormat_.dwEffects & CFE_ITALIC) != 0};
  CFontDialog dialog(current, kSmallestPoints, kLargestPoints);
  if (model_.GetControl().RunModal(dialog) != IDOK || !IsWindow(handle)) return;
  const FontChoice& choice = dialog.GetChoice();
  if (choice.face.empty()) return;

  const int style = (choice.bold ? CFE_BOLD : 0) | (choice.italic ? CFE_ITALIC : 0);
  lineFormat_.SetFaceName(choice.face);
  lineFormat_.SetSize(choice.points);
  lineFormat_.SetEffects(style);
  Settings().StoreInt("[Fonts]chatFontSize", choice.points, /*write=*/true);
  Settings().Store("[Fonts]chatFontName", choice.face, /*write=*/true);
  Settings().StoreInt("[ChatProperties]inTextStyle", style, /*write=*/true);
  if (sample) AppendFontSample();
}

}  // namespace korvo
