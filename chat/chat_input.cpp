/*
 * A one-line input that shows a prompt while it is empty and unused. promptShown_ records the
 * prompt, and a key, a paste from the menu or inserted text removes it first, so that it does not
 * mix with what the user writes. Each key down restarts a timer of one second, and the user counts
 * as typing until it fires. Releasing Enter empties the field and passes the text through the
 * chat's PrepareText and then SendText.
 */
#include "chat/chat_common.h"
#include "chat/chat_edits.h"
#include "chat/chat_tab_ctrl.h"
#include "control/app/app.h"
#include "control/app/owner_draw_menu.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/win/text.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr UINT kInputId = 1;
constexpr std::size_t kLongestInput = 255;
constexpr int kInputPoints = 10;
// The timer's id, which has nothing to do with the equal interval below.
constexpr UINT kTypingTimer = 1000;
constexpr UINT kTypingMs = 1000;

bool WorldProtectsPublicInput() { return Settings().GetBool("[World Params]protectpublicinput"); }

bool IsMemberSelected() {
  const ListTabs* lists = ListTabs::Get();
  return lists != nullptr && lists->GetSelectedHandle(kTabAvatars) != -1;
}

}  // namespace

CKorvoUIChatInput::CKorvoUIChatInput(CKorvoUIChat* chat)
    : chat_(*chat),
      prompt_(ToUtf8(Settings().GetString("[CommonString]enterChat"))),
      enterDisabled_(IsSettingOn("[User]disableEnterKey")) {
  RequireModel();
  On(WM_KEYDOWN, &CKorvoUIChatInput::OnKeyDown);
  On(WM_KEYUP, &CKorvoUIChatInput::OnKeyUp);
  On(WM_TIMER, &CKorvoUIChatInput::OnTimer);
  On(WM_SETFOCUS, &CKorvoUIChatInput::OnSetFocus);
  On(WM_KILLFOCUS, &CKorvoUIChatInput::OnKillFocus);
  On(WM_LBUTTONUP, &CKorvoUIChatInput::OnLButtonUp);
  On(WM_RBUTTONUP, &CKorvoUIChatInput::OnRButtonUp);
}

CKorvoUIChatInput::~CKorvoUIChatInput() {
  // The timer that would end the typing state goes with the window.
  CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  if (typing_ && model != nullptr) model->SetTyping(false);
}

void CKorvoUIChatInput::CreateIn(CWnd& parent) {
  const UINT reading = IsSettingOn("[World Params]rightaligned") ? kRightToLeftStyles : 0;
  if (!Create(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, {}, &parent, kInputId, reading)) {
    AfxThrowResourceException();
  }
  SetBackgroundColor(Settings().GetColor("[World Params]panelbackrgb"));
  SetDefaultCharFormat(ChatFormat(kInputPoints));
  LimitText(kLongestInput);
  SetText(nullptr);
}

// Text is added after what has already been typed. Null resets the field to its idle state
// instead: the note of a protected public chat, or the selected prompt.
void CKorvoUIChatInput::SetText(const char* text) {
  if (text != nullptr) {
    RemovePrompt();
    SelectEnd();
    ReplaceSel(text);
    return;
  }
  const ModelKey key = chat_.GetHandle();
  if (key == 0) return;
  if (WorldProtectsPublicInput() && key == RequireModel().GetPublicGroupKey()) {
    // The note does not set promptShown_, so Send relies on the input being disabled to leave it
    // alone.
    SetWindowText(Settings().GetString("[CommonString]protected"));
    return;
  }
  ShowPrompt();
  SelectAll();
}

// An input method or a paste can replace the prompt without any key going down.
bool CKorvoUIChatInput::IsPromptShown() const { return promptShown_ && GetWindowText() == prompt_; }

void CKorvoUIChatInput::ShowPrompt() {
  SetWindowText(prompt_);
  promptShown_ = true;
}

void CKorvoUIChatInput::RemovePrompt() {
  if (IsPromptShown()) SetWindowText("");
  // The flag falls even when the text is no longer the prompt; that text is the user's and stays.
  promptShown_ = false;
}

void CKorvoUIChatInput::Send(bool useSelection) {
  if (IsPromptShown() || !IsWindowEnabled()) return;
  std::string text = GetWindowText();
  SetWindowText("");
  imeEnter_ = false;
  chat_.PrepareText(text, useSelection);
  chat_.SendText(std::move(text));
}

void CKorvoUIChatInput::OnKeyDown() {
  SetTimer(kTypingTimer, kTypingMs);
  typing_ = true;
  chat_.SetTyping(true);
  RemovePrompt();
  Default();
}

// The control itself cuts, copies and pastes with Ctrl, in plug-in mode too: no host takes those keys away.
void CKorvoUIChatInput::OnKeyUp(UINT key) {
  Default();
  if (enterDisabled_) return;
  if (key != VK_RETURN) {
    imeEnter_ = false;
  } else if (!EnterEndsComposition()) {
    Send(IsMemberSelected());
  }
}

// While an input method is open, the first Enter may only end a composition, so it is held back
// and noted in imeEnter_; a second Enter in a row sends. Another key released in between, or a
// message sent, starts the count again. A first Enter with Shift or Alt is held back without being
// noted, so the next one is held back too.
bool CKorvoUIChatInput::EnterEndsComposition() {
  if (!CKorvoApp::IsDBCSEnabled()) return false;
  if (!ImmGetOpenStatus() || IsSettingOn("[User]ignoreIME")) {
    TraceMessage("IME not active\n");
    return false;
  }
  if (imeEnter_) return false;
  imeEnter_ = !GetAsyncKeyState(VK_SHIFT) && !GetAsyncKeyState(VK_MENU);
  return true;
}

void CKorvoUIChatInput::OnTimer(UINT id) {
  // Windows timers repeat; this one must fire once after the last key.
  KillTimer(id);
  typing_ = false;
  chat_.SetTyping(false);
}

void CKorvoUIChatInput::OnSetFocus() {
  Default();
  if (CKorvoChatTabCtrl* tabs = CKorvoChatTabCtrl::GetChatTabCtrl()) tabs->SyncSelection(&chat_);
  if (IsPromptShown()) SelectAll();
  // The whisper window answers this by renewing its caption, which names the group, if any, that
  // whispers go into now.
  if (chat_.IsWhisperWindow()) chat_.PostMessage(WM_SETFOCUS);
}

void CKorvoUIChatInput::OnKillFocus(CWnd* next) {
  Default();
  // Moving to one of the chat's own buttons does not count as leaving, and an input without a chat
  // or in a protected world gets no prompt.
  if (chat_.GetHandle() == 0 || WorldProtectsPublicInput() || chat_.IsOwnButton(next)) return;
  if (GetWindowText().empty()) ShowPrompt();
}

void CKorvoUIChatInput::OnLButtonUp() {
  Default();
  // With the caret inside it, composed text would end up in the middle of the prompt.
  if (IsPromptShown()) SelectAll();
}

void CKorvoUIChatInput::OnRButtonUp(UINT, CPoint point) {
  const bool hasText = !GetWindowText().empty();
  COwnerDrawMenu menu(this);
  AppendCommand(menu, kCmdCut, "[MenuTitles]edPopupCutName", hasText);
  AppendCommand(menu, kCmdCopyInput, "[MenuTitles]edPopupCopyName", hasText);
  AppendCommand(menu, kCmdPaste, "[MenuTitles]edPopupPasteName", CanPaste());
  TrackChatMenu(menu, *this, point, *this);
}

bool CKorvoUIChatInput::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kCmdCut: SendMessage(WM_CUT); return true;
    case kCmdCopyInput: SendMessage(WM_COPY); return true;
    case kCmdPaste:
      RemovePrompt();
      SendMessage(WM_PASTE);
      return true;
    default: return CRichEditCtrl::OnCommand(wParam, lParam);
  }
}

}  // namespace korvo
