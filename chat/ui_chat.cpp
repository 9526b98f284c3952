// A chat window's life, its controls and their places, and docking.

#include "chat/ui_chat.h"

#include "chat/chat_common.h"
#include "chat/chat_frames.h"
#include "chat/chat_log.h"
#include "chat/chat_tab_ctrl.h"
#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr int kMargin = 5;
constexpr int kPlainMargin = 3;
constexpr int kFullButtonArea = 3 * kInputRowHeight + kInputRowHeight / 2;

}  // namespace

CKorvoUIChat::CKorvoUIChat(CWnd* page, ModelKey key)
    : model_(RequireModel()),
      page_(*page),
      key_(key),
      rightAligned_(IsSettingOn("[World Params]rightaligned")),
      noDetails_(IsSettingOn("[World Params]nochatdetails")),
      noHistory_(IsSettingOn("[World Params]nochathistory")),
      margin_(IsSettingOn("[User]noDefLayout") ? kPlainMargin : kMargin) {
  if (!Create(WS_CHILD | WS_VISIBLE, {}, page)) AfxThrowResourceException();
  CreateControls();
  InitChatFormats();
  On(WM_SIZE, &CKorvoUIChat::Layout);
  On(WM_ERASEBKGND, &CKorvoUIChat::OnEraseBkgnd);
  On(WM_CANCELMODE, &CKorvoUIChat::OnCancelMode);
  On(WM_KILLFOCUS, &CKorvoUIChat::OnKillFocus);
}

CKorvoUIChat::~CKorvoUIChat() {
  TraceMessage("CKorvoUIChat::CKorvoUIChat() destructor called\n");
  // The edits go first, so that they cannot call back into what is left of this object as the focus moves.
  input_.DestroyWindow();
  history_.DestroyWindow();
  Dock(false);
}

void CKorvoUIChat::CreateControls() {
  history_.CreateIn(*this);
  input_.CreateIn(*this);
  CreateChatButton(sendButton_, *this, kSendButton, SendPicture());
  CreateChatButton(closeButton_, *this, kCloseButton, "chat_close");
  CreateChatButton(optionsButton_, *this, kOptionsButton, "chat_options");
  CreateChatButton(fontLargerButton_, *this, kFontLargerButton, "chat_larger");
  CreateChatButton(fontSmallerButton_, *this, kFontSmallerButton, "chat_smaller");
  if (!divider_.Create(WS_VISIBLE | WS_DISABLED, {}, this)) AfxThrowResourceException();

  input_.EnableWindow(false);
  for (CWnd* button : {&sendButton_, &closeButton_, &optionsButton_}) button->EnableWindow(false);
  for (CWnd* button : {&optionsButton_, &fontLargerButton_, &fontSmallerButton_}) {
    button->ShowWindow(noDetails_ ? SW_HIDE : SW_SHOW);
  }
}

void CKorvoUIChat::OpenLog(std::unique_ptr<CKorvoChatLog> log, const std::string& firstLine) {
  log_ = std::move(log);
  AddSystemLine(firstLine);
  // Otherwise nothing would tell the user that this chat goes unrecorded.
  AddSystemLine(log_->GetErrorText());
}

void CKorvoUIChat::EnableInput(bool enable) {
  input_.EnableWindow(enable);
  sendButton_.EnableWindow(enable);
  optionsButton_.EnableWindow(enable);
  if (IsSettingOn("[User]undockChat")) Undock();
}

void CKorvoUIChat::EnableButton(CWnd* button, bool enable) {
  button->EnableWindow(enable);
  Layout();
}

bool CKorvoUIChat::IsOwnButton(const CWnd* window) const {
  return window == &sendButton_ || window == &closeButton_ || window == &optionsButton_ ||
         window == &fontLargerButton_ || window == &fontSmallerButton_;
}

void CKorvoUIChat::Layout() {
  if (IsWhisperWindow()) return;
  const CRect area = IsDocked() ? page_.GetClientRect() : frame_->GetClientRect();
  MoveWindow(area);
  const CRect row(0, area.bottom - kInputRowHeight, area.right, area.bottom);
  history_.MoveWindow(CRect(0, 0, area.right, row.top - margin_));
  divider_.MoveWindow(CRect(0, row.top - margin_, area.right, row.top));
  LayoutInputRow(row);
}

void CKorvoUIChat::LayoutInputRow(const CRect& row) {
  const bool closable = closeButton_.IsWindowEnabled();
  const int buttonArea = noDetails_ ? (closable ? 2 : 1) * kInputRowHeight : kFullButtonArea;
  int left = 0;
  const auto placeNext = [&](CWnd& control, int width) {
    PlaceInRow(control, CRect(left, row.top, left + width, row.bottom), row, rightAligned_);
    left += width;
  };

  placeNext(input_, std::max(0, row.Width() - buttonArea));
  placeNext(sendButton_, kInputRowHeight);
  closeButton_.ShowWindow(closable ? SW_SHOW : SW_HIDE);
  if (closable) placeNext(closeButton_, kInputRowHeight);
  if (noDetails_) return;

  placeNext(optionsButton_, kInputRowHeight);
  if (closable) {
    const int middle = row.CenterPoint().y;
    PlaceInRow(fontLargerButton_, CRect(left, row.top, row.right, middle), row, rightAligned_);
    PlaceInRow(fontSmallerButton_, CRect(left, middle + 1, row.right, row.bottom), row, rightAligned_);
  } else {
    const int width = (row.right - left) / 2;
    placeNext(fontLargerButton_, width);
    placeNext(fontSmallerButton_, width);
  }
}

void CKorvoUIChat::OnEraseBkgnd(CDC* dc) { dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_BTNFACE)); }

void CKorvoUIChat::OnCancelMode() {
  Default();
  ReleaseCapture();
}

void CKorvoUIChat::OnKillFocus() {
  Default();
  SendMessage(WM_CANCELMODE);
}

void CKorvoUIChat::Undock() {
  if (!IsDocked()) return;
  auto frame = std::make_unique<CKorvoChatFrameDlg>(this);
  if (!frame->Create()) return;
  frame_ = std::move(frame);
  frame_->SetWindowText(model_.GetHandleName(key_));
  frame_->SetChild(this);
  SetParent(frame_.get());
  Layout();
  page_.ShowWindow(SW_HIDE);
  if (CKorvoChatTabCtrl* tabs = CKorvoChatTabCtrl::GetChatTabCtrl()) tabs->SelectChatWindow(key_, true);
}

void CKorvoUIChat::Dock(bool select) {
  if (IsDocked()) return;
  SetParent(&page_);
  frame_.reset();
  if (!select) return;
  if (CKorvoChatTabCtrl* tabs = CKorvoChatTabCtrl::GetChatTabCtrl()) tabs->SelectChatWindow(key_, false);
  Layout();
  page_.ShowWindow(SW_SHOW);
}

}  // namespace korvo
