/*
 * Two dialogs host parts of a chat window. The floating frame passes its size on to the chat
 * window set as its child and turns a close request into docking. The whisper dialog owns an input
 * and two buttons, lays them out as one centred row, and leaves menus, other commands and closing
 * to the whisper window it refers to.
 */
#include "chat/chat_frames.h"

#include "chat/chat_common.h"
#include "chat/ui_chat.h"

namespace korvo {

CKorvoChatFrameDlg::CKorvoChatFrameDlg(CWnd* parent) : CDialog("chat_frame", parent) {
  On(WM_SIZE, &CKorvoChatFrameDlg::OnSize);
  On(WM_CLOSE, &CKorvoChatFrameDlg::OnClose);
}

void CKorvoChatFrameDlg::OnSize(UINT type, int cx, int cy) {
  Default();
  if (child_ != nullptr) child_->SendMessage(WM_SIZE, type, CSize(cx, cy));
}

void CKorvoChatFrameDlg::OnClose() {
  if (child_ != nullptr) child_->Dock(true);
}

CKorvoWhisperDlg::CKorvoWhisperDlg(CKorvoUIChat* whisper)
    : CDialog("whisper", whisper), whisper_(*whisper), input_(whisper) {
  On(WM_SIZE, &CKorvoWhisperDlg::OnSize);
  On(WM_CLOSE, &CKorvoWhisperDlg::OnClose);
}

bool CKorvoWhisperDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  input_.CreateIn(*this);
  CreateChatButton(sendButton_, *this, CKorvoUIChat::kSendButton, SendPicture());
  CreateChatButton(closeButton_, *this, CKorvoUIChat::kCloseButton, "chat_close");
  OnSize();
  input_.SetFocus();
  return false;
}

void CKorvoWhisperDlg::OnSize() {
  const CRect area = GetClientRect();
  // A window lower than the row gives 0, so the row keeps its top visible and is cut off below.
  const int top = std::max(0, (area.Height() - kInputRowHeight) / 2);
  const CRect row(0, top, area.right, top + kInputRowHeight);
  const bool rightAligned = IsSettingOn("[World Params]rightaligned");
  const int closeLeft = row.right - kInputRowHeight;
  const int sendLeft = closeLeft - kInputRowHeight;
  PlaceInRow(input_, CRect(row.left, top, sendLeft, row.bottom), row, rightAligned);
  PlaceInRow(sendButton_, CRect(sendLeft, top, closeLeft, row.bottom), row, rightAligned);
  PlaceInRow(closeButton_, CRect(closeLeft, top, row.right, row.bottom), row, rightAligned);
}

// The whisper window's commands are these same ones, and act on this dialog's input.
bool CKorvoWhisperDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (wParam != CKorvoUIChat::kSendButton) return whisper_.SendMessage(WM_COMMAND, wParam, lParam) != 0;
  whisper_.TrackMacroMenu(sendButton_);
  return true;
}

// The whisper window can be deleted during this call, and this dialog is one of its members, so
// nothing may follow it.
void CKorvoWhisperDlg::OnClose() { whisper_.CloseChat(); }

}  // namespace korvo
