/*
 * Loads nickname, interests and the offline choice from the settings into members, lets the dialog
 * edit them, and stores them when "Go" is clicked. Data exchange links members and controls in
 * both directions. A nickname fixed by the world is neither editable nor stored.
 */
#include "control/app/entry_dialog.h"

#include "control/app/dialog_helpers.h"
#include "control/app/settings.h"

namespace korvo {
namespace {

constexpr UINT kNicknameLabel = 315;
constexpr UINT kInterestsLabel = 316;
constexpr std::size_t kNicknameLimit = 20;
constexpr std::size_t kInterestsLimit = 70;

}  // namespace

bool CKorvoEntryDlg::IsNicknameFixed() { return Settings().GetInt("[World Params]protectname") != 0; }

CKorvoEntryDlg::CKorvoEntryDlg(CWnd* parent) : CDialog("entry", parent) {
  OnClicked(kGo, &CKorvoEntryDlg::OnGo);
  On(WM_LBUTTONDOWN, &CKorvoEntryDlg::OnLButtonDown);
}

bool CKorvoEntryDlg::OnInitDialog() {
  SetInterfaceTexts(*this, "[DialogTitles]entryDialog",
                    {{kNicknameLabel, "[DialogString]static019"},
                     {kInterestsLabel, "[DialogString]static020"},
                     {kStartOffline, "[DialogString]static021"},
                     {kGo, "[ButtonTitles]go"}});
  // The members are filled before the base call at the end, because that call runs the data
  // exchange that copies them into the controls.
  nickname_ = Settings().GetString("[Public Info]userName");
  interests_ = Settings().GetString("[Public Info]interests");
  startOffline_ = Settings().GetInt("[MultiUser]offline") > 0;
  if (IsNicknameFixed()) {
    // EndDialog only marks the dialog as ended, so the rest of the set-up still runs. IDOK differs
    // from kChosen, which tells the caller that nothing was stored.
    if (!interests_.empty()) EndDialog(IDOK);
    Item(kNickname).EnableWindow(false);
  }
  return CDialog::OnInitDialog();
}

void CKorvoEntryDlg::DoDataExchange(CDataExchange& exchange) {
  DDX_Text(exchange, kNickname, nickname_);
  DDV_MaxChars(exchange, kNickname, nickname_, kNicknameLimit);
  DDX_Text(exchange, kInterests, interests_);
  DDV_MaxChars(exchange, kInterests, interests_, kInterestsLimit);
  DDX_Check(exchange, kStartOffline, startOffline_);
}

void CKorvoEntryDlg::OnLButtonDown(UINT flags) {
  constexpr UINT kRevealKeys = MK_CONTROL | MK_SHIFT;
  // Both keys must be down: with Ctrl alone the masked flags equal MK_CONTROL, not the pair, and
  // the offline box is not shown.
  if ((flags & kRevealKeys) == kRevealKeys) Item(kStartOffline).ShowWindow(SW_SHOW);
  Default();
}

void CKorvoEntryDlg::OnGo() {
  // Brings the controls' contents into the members, which the stores below read.
  UpdateData();
  if (!IsNicknameFixed()) Settings().Store("[Public Info]userName", nickname_, true);
  Settings().Store("[Public Info]interests", interests_, true);
  Settings().StoreInt("[MultiUser]offline", startOffline_ ? 1 : 0, true);
  EndDialog(kChosen);
}

}  // namespace korvo
