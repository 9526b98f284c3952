/*
 * Offers a language package and records which source the user picks. The choice given at
 * construction sets the selected button and also decides whether the "not now" row exists; rows
 * that do not apply are hidden, and the dialog is then closed up around the rest. Only OK can
 * store the wish not to be asked again.
 */
#include "chat/voice/voice_dialogs.h"
#include "control/app/dialog_helpers.h"
#include "control/app/settings.h"

namespace korvo {

CKorvoVoiceDownloadDlg::CKorvoVoiceDownloadDlg(CWnd* parent, bool askFirst, int offerMode)
    : CDialog("voice_download", parent), askFirst_(askFirst), choice_(offerMode) {}

bool CKorvoVoiceDownloadDlg::OnInitDialog() {
  CancelMouseCapture();
  SetInterfaceTexts(*this, "[DialogTitles]voiceDownload",
                    {kOkText,
                     kCancelText,
                     {kExplanation, "[DialogString]static043"},
                     {kEurope, "[DialogString]static044"},
                     {kNorthAmerica, "[DialogString]static045"},
                     {kNotNow, "[DialogString]static048"},
                     {kDontAskAgain, "[DialogString]static046"}});
  if (!askFirst_) Item(kDontAskAgain).ShowWindow(SW_HIDE);
  if (choice_ != kDownloadNotNow) Item(kNotNow).ShowWindow(SW_HIDE);
  const bool result = CDialog::OnInitDialog();
  CloseUpHiddenRows();
  return result;
}

// With rows 20 high and both optional rows hidden, `shift` is 40. The buttons move up by 40, the
// top edge of the frame moves down by 20 and the bottom edge up by 20, so the dialog keeps its
// centre.
void CKorvoVoiceDownloadDlg::CloseUpHiddenRows() {
  const auto top = [this](UINT id) { return ScreenToClient(Item(id).GetWindowRect()).top; };
  const auto moveUp = [this](UINT id, int shift) {
    CRect place = ScreenToClient(Item(id).GetWindowRect());
    place.OffsetRect(0, -shift);
    Item(id).MoveWindow(place);
  };
  // Both distances are measured before anything moves, as moving the check box would falsify the
  // second.
  const int notNowRow = top(kNotNow) - top(kNorthAmerica);
  const int checkRow = top(kDontAskAgain) - top(kNotNow);
  int shift = choice_ != kDownloadNotNow ? notNowRow : 0;
  // A visible check box closes only the gap above it. Its own row counts towards the shift only
  // when it is hidden.
  if (askFirst_) moveUp(kDontAskAgain, shift);
  if (!askFirst_) shift += checkRow;
  if (shift == 0) return;
  moveUp(IDOK, shift);
  moveUp(IDCANCEL, shift);
  CRect frame = GetWindowRect();
  frame.OffsetRect(0, shift / 2);
  frame.bottom -= shift;
  MoveWindow(frame);
}

void CKorvoVoiceDownloadDlg::DoDataExchange(CDataExchange& exchange) {
  // The index of the button is used as a `VoiceDownloadChoice`, so the buttons must keep the order
  // of that enum.
  DDX_Radio(exchange, kEurope, choice_);
  DDX_Check(exchange, kDontAskAgain, dontAskAgain_);
}

void CKorvoVoiceDownloadDlg::OnOK() {
  UpdateData();
  // Only ever switches the offers off. Switching them on again is left to the automatic download
  // box of the voice settings.
  if (dontAskAgain_) Settings().StoreInt("[Voice]download", 0, true);
  EndDialog(IDOK);
}

}  // namespace korvo
