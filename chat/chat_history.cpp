/*
 * The read-only pane of a chat's lines. A right click stores the selected text and builds the menu
 * that suits it; OnCommand then works on that stored selection and hands commands that concern the
 * whole window to the chat. When the pane takes the focus, the tab control selects the tab of its
 * chat.
 */
#include "chat/chat_common.h"
#include "chat/chat_edits.h"
#include "chat/chat_tab_ctrl.h"
#include "control/app/documents.h"
#include "control/app/owner_draw_menu.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/object_list.h"

namespace korvo {

CKorvoUIChatHistory::CKorvoUIChatHistory(CKorvoUIChat* chat) : chat_(*chat) {
  On(WM_KEYUP, &CKorvoUIChatHistory::OnKeyUp);
  On(WM_SETFOCUS, &CKorvoUIChatHistory::OnSetFocus);
  On(WM_RBUTTONUP, &CKorvoUIChatHistory::OnRButtonUp);
}

void CKorvoUIChatHistory::CreateIn(CWnd& parent) {
  const bool rightAligned = IsSettingOn("[World Params]rightaligned");
  const UINT style = WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE | (rightAligned ? ES_RIGHT : 0);
  if (!Create(style, {}, &parent, 0, rightAligned ? kRightToLeftStyles : 0)) AfxThrowResourceException();
  SetBackgroundColor(Settings().GetColor("[World Params]panelbackrgb"));
  SetScrollLock(false);
}

// The lock is the reverse of automatic scrolling. The flag is kept as well, because the menu is
// built from it.
void CKorvoUIChatHistory::SetScrollLock(bool locked) {
  scrollLocked_ = locked;
  SetAutoScroll(!locked);
}

void CKorvoUIChatHistory::OnKeyUp(UINT key) {
  // The text is read-only, so Ctrl+X can only copy, like Ctrl+C.
  if (IsNetscapeMode() && GetAsyncKeyState(VK_CONTROL) && (key == 'C' || key == 'X')) SendMessage(WM_COPY);
  Default();
}

void CKorvoUIChatHistory::OnSetFocus() {
  Default();
  if (CKorvoChatTabCtrl* tabs = CKorvoChatTabCtrl::GetChatTabCtrl()) tabs->SyncSelection(&chat_);
}

void CKorvoUIChatHistory::OnRButtonUp(UINT, CPoint point) {
  // Kept in a member for OnCommand. The tests below look at the very first characters, so a
  // selection with a blank before http: gets the items for plain text.
  selection_ = GetSelText();
  COwnerDrawMenu menu(this);
  if (selection_.empty()) {
    AppendWindowItems(menu, chat_.IsDocked(), scrollLocked_);
    AppendCommand(menu, kCmdSelectFont, "[MenuTitles]edPopupSelectFont");
  } else if (selection_.starts_with("http:")) {
    AppendCommand(menu, kCmdShowUrl, "[MenuTitles]edPopupShowUrlName");
  } else if (selection_.starts_with("mailto:")) {
    AppendCommand(menu, kCmdMailTo, "[MenuTitles]edPopupMailtoName");
  } else {
    AppendCommand(menu, kCmdCopyHistory, "[MenuTitles]edPopupCopyName");
    AppendCommand(menu, kCmdCopyToInput, "[MenuTitles]edPopupPushName");
  }
  TrackChatMenu(menu, *this, point, *this);
}

bool CKorvoUIChatHistory::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kCmdShowUrl: ShowSelectedUrl(); break;
    case kCmdMailTo: OpenInBrowser(std::string(Trim(selection_))); break;
    case kCmdCopyHistory: SendMessage(WM_COPY); break;
    case kCmdCopyToInput:
      chat_.InsertIntoInput(selection_);
      chat_.SetInputFocus();
      break;
    case kCmdClear:
      SetWindowText("");
      chat_.SetInputFocus();
      break;
    case kCmdSelectFont:
    case kCmdScrollLock:
    case kCmdDock:
    case kCmdAlwaysUndock: chat_.SendMessage(WM_COMMAND, wParam); break;
    default: return CRichEditCtrl::OnCommand(wParam, lParam);
  }
  return true;
}

void CKorvoUIChatHistory::ShowSelectedUrl() const {
  const std::string_view selection = selection_;
  // Without a blank, find gives npos, and min turns that into the length, since substr throws
  // beyond the end. So "http:a b c" is split into "http:a" and "b c", and "http:a" into itself and
  // an empty string.
  const std::size_t blank = std::min(selection.find(' '), selection.size());
  RequireModel().SendMessage(WM_KORVO_UI_SHOWDOCUMENT, std::string(Trim(selection.substr(0, blank))),
                             std::string(Trim(selection.substr(blank))));
}

}  // namespace korvo
