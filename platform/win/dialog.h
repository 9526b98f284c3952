#pragma once

#include "platform/win/controls.h"
#include "platform/win/data_exchange.h"

namespace korvo {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

/** Whether dialogs opened from now on read from right to left. At first they do not. */
void SetRightToLeftDialogs(bool rightToLeft);

/** A dialog built from the template resources/dialogs/NAME.dlg, whose format is described in
 *  resources/dialogs/README.md. Whenever texts are set, it grows as far as they need.
 *
 *  Tab walks the controls in the template's order. Enter presses the focused or else the default
 *  button; Escape and the close box send the command IDCANCEL. */
class CDialog : public CWnd {
 public:
  /** The dialog opens centred over the frame of `parent`, or over the main window with null. A name
   *  that starts with "/" is the path of the template. */
  explicit CDialog(std::string_view templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  /** Shows the dialog, blocks input to other windows, and delivers messages and timers until it has
   *  ended. Returns the result of EndDialog, or IDCANCEL when the window was destroyed or the program
   *  is quitting. Throws CResourceException for a missing or faulty template. */
  virtual int DoModal();

  /** Makes the dialog modeless; it stays hidden unless the template says `visible`. Throws as above. */
  bool Create();

  /** Hides the dialog at once and makes DoModal return `result`, as soon as any modal dialog opened
   *  after it has ended too. Only the first call counts. From OnInitDialog, it is never seen. */
  void EndDialog(int result);

  /** Runs DoDataExchange: from the controls to the members with `save`, else the other way. False
   *  when a check failed; the user has then been told, and the field has the focus. */
  bool UpdateData(bool save = true);

  /** The control with this id. Throws CResourceException unless there is one of that class. */
  template <class Control = CWnd>
  Control& Item(UINT id) const {
    auto* control = dynamic_cast<Control*>(GetDlgItem(id));
    if (control == nullptr) AfxThrowResourceException("the dialog has no such control");
    return *control;
  }
  void SetDlgItemText(UINT id, std::string_view text);
  std::string GetDlgItemText(UINT id) const;

  const std::string& GetTemplateName() const;
  bool PreTranslateMessage(const MSG& msg) override;

 protected:
  /** Has `control`, a member, be the template's control `id`, with `style` added to the template's.
   *  Call it in the constructor. Controls of the kind `custom` (rich edits, list views) need this;
   *  for the others it is optional, as Item finds them. */
  void Bind(UINT id, CWnd& control, UINT style = 0);

  /** Runs once the controls exist, before the dialog is seen. This one calls UpdateData(false). With
   *  the result true, the first control that can take the focus gets it. */
  virtual bool OnInitDialog();
  virtual void DoDataExchange(CDataExchange& exchange);
  /** The command IDOK: ends with IDOK when UpdateData succeeds. */
  virtual void OnOK();
  /** The command IDCANCEL: ends with IDCANCEL. */
  virtual void OnCancel();

  bool OnCmdMsg(UINT id, UINT code) override;
  LRESULT DefWindowProc(const MSG& msg) override;
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;

 private:
  struct Parts;

  bool Open();
  void FocusFirstControl();
  bool PressDefaultButton(CWnd* focus);

  std::unique_ptr<Parts> parts_;
};

/** The words in the layer's own dialogs. Whoever knows the interface language may replace them. */
struct StockTexts {
  std::string title = "Korvo";
  std::string ok = "OK";
  std::string cancel = "Cancel";
  std::string enterInteger = "Please enter an integer.";
  std::string textCut = "That was too long for this field: its end was left out.";
  std::string fontTitle = "Font";
  std::string bold = "Bold";
  std::string italic = "Italic";
};
StockTexts& GetStockTexts();

/** Shows a text and an OK button, modally. Its template is "message_box". */
void AfxMessageBox(std::string_view text, CWnd* parent = nullptr);
inline constexpr UINT kMessageBoxTextId = 100;

}  // namespace korvo
