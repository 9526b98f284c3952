#pragma once

#include <string>

#include "platform/win/rich_edit.h"

namespace korvo {

class CKorvoUIChat;

/** The line in which the user types. It shows a prompt while it is empty and not in use. */
class CKorvoUIChatInput : public CRichEditCtrl {
 public:
  /** Throws `CResourceException` without a model. */
  explicit CKorvoUIChatInput(CKorvoUIChat* chat);
  ~CKorvoUIChatInput() override;

  /** Makes the window, in the input format and with its prompt. */
  void CreateIn(CWnd& parent);

  /** Null shows the prompt, or that the world protects this input. A text takes the place of the prompt, and
   *  otherwise goes after what is there. */
  void SetText(const char* text);
  bool IsPromptShown() const;
  /** Empties the input and sends what it held, unless that is the prompt. */
  void Send(bool useSelection);

 protected:
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnKeyDown();
  void OnKeyUp(UINT key);
  void OnTimer(UINT id);
  void OnSetFocus();
  void OnKillFocus(CWnd* next);
  void OnLButtonUp();
  void OnRButtonUp(UINT flags, CPoint point);

  void ShowPrompt();
  void RemovePrompt();
  bool EnterEndsComposition();

  CKorvoUIChat& chat_;
  const std::string prompt_;
  const bool enterDisabled_;
  bool promptShown_ = true;
  bool imeEnter_ = false;
  bool typing_ = false;
};

/** The lines of a chat so far. */
class CKorvoUIChatHistory : public CRichEditCtrl {
 public:
  explicit CKorvoUIChatHistory(CKorvoUIChat* chat);

  void CreateIn(CWnd& parent);

  /** While locked, new lines do not move the view. */
  void SetScrollLock(bool locked);
  bool IsScrollLocked() const { return scrollLocked_; }

 protected:
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnKeyUp(UINT key);
  void OnSetFocus();
  void OnRButtonUp(UINT flags, CPoint point);
  void ShowSelectedUrl() const;

  CKorvoUIChat& chat_;
  std::string selection_;  // at the last right click
  bool scrollLocked_ = false;
};

}  // namespace korvo
