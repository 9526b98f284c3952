#pragma once

#include <memory>
#include <optional>
#include <string>

#include "control/app/box_cascade.h"
#include "platform/win/dialog.h"

namespace korvo {

class CRichEditCtrl;
struct CKorvoTimerClient;

/** One read-only text above its buttons. Run a box through `Shell::RunModal`, or use the functions below. */
class MessageDialog : public CDialog {
 public:
  ~MessageDialog() override;

  const std::string& GetText() const { return text_; }
  int DoModal() override;

 protected:
  MessageDialog(std::string_view templateName, UINT textId, std::string text, CWnd* parent);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void Close(int result);
  /** Gives back what the open box holds. Runs however the box ends, and may run more than once. */
  virtual void OnClosed();

  std::optional<BoxCascade> cascade_;

 private:
  std::string text_;
  std::unique_ptr<CRichEditCtrl> textView_;
};

/** Information. Ends with IDOK, or with 0 when it closes itself after "[MultiUser]infoTimeout" seconds. */
class CKorvoInfoDlg : public MessageDialog {
 public:
  explicit CKorvoInfoDlg(std::string text, CWnd* parent = nullptr);

 private:
  bool OnInitDialog() override;
  void OnClosed() override;
  void OnTick();

  CKorvoTimerClient* timerClient_ = nullptr;
};

/** An error, with the error sound. It waits for the user. */
class CKorvoErrorDlg : public MessageDialog {
 public:
  explicit CKorvoErrorDlg(std::string text, CWnd* parent = nullptr);

 private:
  bool OnInitDialog() override;
};

/** A question, with the error sound. Only IDOK means yes. */
class CKorvoConfirmDlg : public MessageDialog {
 public:
  explicit CKorvoConfirmDlg(std::string text, CWnd* parent = nullptr);

 private:
  bool OnInitDialog() override;
};

/** Each runs its box through the started control, and returns when the box has closed. */
void ShowInfoBox(const std::string& text);
void ShowErrorBox(const std::string& text);
bool AskToConfirm(const std::string& text);

}  // namespace korvo
