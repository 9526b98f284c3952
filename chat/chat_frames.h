#pragma once

#include "chat/chat_edits.h"
#include "platform/win/dialog.h"

namespace korvo {

/** The floating frame of an undocked chat window. Its close box docks the window again. */
class CKorvoChatFrameDlg : public CDialog {
 public:
  explicit CKorvoChatFrameDlg(CWnd* parent);
  void SetChild(CKorvoUIChat* child) { child_ = child; }

 protected:
  /** Swallows every command, so that neither Enter nor Escape ends the frame. */
  bool OnCmdMsg(UINT, UINT) override { return true; }

 private:
  void OnSize(UINT type, int cx, int cy);
  void OnClose();

  CKorvoUIChat* child_ = nullptr;
};

/** All that is seen of a whisper window: an input with a send and a close button. */
class CKorvoWhisperDlg : public CDialog {
 public:
  /** Throws `CResourceException` without a model. */
  explicit CKorvoWhisperDlg(CKorvoUIChat* whisper);
  CKorvoUIChatInput& GetInput() { return input_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnSize();
  void OnClose();

  CKorvoUIChat& whisper_;
  CKorvoUIChatInput input_;
  CBitmapButton sendButton_;
  CBitmapButton closeButton_;
};

}  // namespace korvo
