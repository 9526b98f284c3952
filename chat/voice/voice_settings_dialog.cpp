/*
 * Lets the user edit speaker, rate and voice switches, and puts them into effect on OK. The values
 * come from the member's public info, or from the settings while there is none. OK writes them
 * back to both, then either announces the voice to the public group or silences what is being
 * spoken. The speaker list is read straight from its control, while the other values pass through
 * `DoDataExchange`.
 */
#include "chat/voice/voice_ctrl.h"
#include "chat/voice/voice_dialogs.h"
#include "control/app/app.h"
#include "control/app/dialog_helpers.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "platform/speech/script.h"
#include "session/chat_command.h"
#include "session/object_list.h"
#include "session/public_info.h"

namespace korvo {
namespace {

constexpr int kSlowestRate = 100;
constexpr int kFastestRate = 400;
constexpr int kRateStep = 20;

CKorvoObjectList& Model() {
  CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  if (model == nullptr) AfxThrowResourceException("the voice settings need a session");
  return *model;
}

// Reads type and rate from the settings, so `StoreVoice` must have run before. Type 2 at rate 180
// is sent as "TYPE=2,RATE=180".
void AnnounceOwnVoice() {
  std::string description = "TYPE=%1,RATE=%2";
  CKorvoApp::FormatString2(description, Settings().GetString("[Voice]type"),
                           Settings().GetString("[Voice]rate"));
  std::string text;
  AppendChatCommand(text, CHATCMD_VOICESETTINGS, description);
  Model().SendGroupCommand(Model().GetPublicGroupKey(), text);
}

}  // namespace

CKorvoVoiceSettingsDlg::CKorvoVoiceSettingsDlg(ModelKey member, CWnd* parent)
    : CDialog("voice_settings", parent), member_(member) {
  On(WM_HSCROLL, &CKorvoVoiceSettingsDlg::OnRateChanged);
  OnClicked(kVoiceEnabled, &CKorvoVoiceSettingsDlg::OnVoiceEnabledClicked);
  OnClicked(kDownloadButton, &CKorvoVoiceSettingsDlg::OnDownloadClicked);
}

// Looked up for each use and not kept, because the avatar can vanish or appear while the dialog is
// open. Callers must expect null.
CKorvoPublicInfo* CKorvoVoiceSettingsDlg::GetMemberInfo() const { return Model().GetPublicInfo(member_); }

bool CKorvoVoiceSettingsDlg::OnInitDialog() {
  const CKorvoSettings& settings = Settings();
  ShowTexts();
  // The members are filled before the base class's `OnInitDialog`, which brings them into the
  // controls. Enabling comes after it.
  automaticDownload_ = settings.GetInt("[Voice]download") != 0;
  voiceEnabled_ = settings.GetInt("[Voice]enabled") != 0;
  useSpokesperson_ = settings.GetInt("[Voice]useTimbre") != 0;
  if (const CKorvoPublicInfo* info = GetMemberInfo()) {
    ShowVoice(info->GetVoiceType(), info->GetVoiceRate());
  } else {
    // Between two places there is no own avatar, and OK must not wipe out the stored voice.
    ShowVoice(settings.GetInt("[Voice]type"), settings.GetInt("[Voice]rate"));
  }
  CDialog::OnInitDialog();
  EnableVoiceControls();
  return true;
}

void CKorvoVoiceSettingsDlg::ShowTexts() {
  SetInterfaceTexts(*this, "[DialogTitles]voiceSettings",
                    {kOkText,
                     kCancelText,
                     {kSpeakerLabel, "[DialogString]static039"},
                     {kRateLabel, "[DialogString]static040"},
                     {kRateUnit, "[DialogString]static041"},
                     {kDownloadButton, "[DialogString]static049"},
                     {kAutomaticDownload, "[DialogString]static047"},
                     {kVoiceEnabled, "[DialogString]static052"},
                     {kUseSpokesperson, "[DialogString]static053"}});
  // The title names the member only if it is not the user's own avatar, as in "Title (Name)".
  if (Model().HasHandle(member_) && member_ != Model().GetOwnAvatarKey()) {
    SetWindowText(GetWindowText() + " (" + Model().GetHandleName(member_) + ")");
  }
}

void CKorvoVoiceSettingsDlg::ShowVoice(int type, int rate) {
  auto& speakers = Item<CComboBox>(kSpeakerList);
  // The names are numbered from 1 in the settings, but voice types count from 0, so type 2 selects
  // the name with number 3. A type outside the list falls back to the first entry.
  for (int number = 1; number <= speech::kVoiceTypes; ++number) {
    speakers.AddString(Settings().GetString(CKorvoSettings::ListKey("[Voice]type", number)));
  }
  speakers.SetCurSel(type >= 0 && type < speech::kVoiceTypes ? type : 0);

  rateText_ = std::to_string(rate);
  auto& slider = Item<CSliderCtrl>(kRateSlider);
  // The range comes before the position, since a slider starts out with 0 to 100 and would cut a
  // higher rate down. The text field shows the rate as it is, even outside 100 to 400.
  slider.SetRange(kSlowestRate, kFastestRate);
  slider.SetPageSize(kRateStep);
  slider.SetTicFreq(kRateStep);
  slider.SetPos(rate);
}

void CKorvoVoiceSettingsDlg::DoDataExchange(CDataExchange& exchange) {
  DDX_Text(exchange, kRateText, rateText_);
  DDX_Check(exchange, kAutomaticDownload, automaticDownload_);
  DDX_Check(exchange, kVoiceEnabled, voiceEnabled_);
  DDX_Check(exchange, kUseSpokesperson, useSpokesperson_);
}

// The automatic download box and the download button are left out, so packages can be fetched
// while the voice is off.
void CKorvoVoiceSettingsDlg::EnableVoiceControls() {
  for (const UINT id :
       {kSpeakerLabel, kSpeakerList, kRateLabel, kRateSlider, kRateText, kRateUnit, kUseSpokesperson}) {
    Item(id).EnableWindow(voiceEnabled_);
  }
}

// The text field is what OK stores; the slider's position is never read back, so each move has to
// be copied here.
void CKorvoVoiceSettingsDlg::OnRateChanged(int rate) { SetDlgItemText(kRateText, std::to_string(rate)); }

void CKorvoVoiceSettingsDlg::OnVoiceEnabledClicked() {
  // Brings the new state of the box into `voiceEnabled_`, which the next call goes by.
  UpdateData();
  EnableVoiceControls();
}

void CKorvoVoiceSettingsDlg::OnDownloadClicked() {
  downloadRequested_ = true;
  // Ends as a cancel, so `OnOK` does not run and no edit is stored. The flag tells the caller this
  // apart from a real cancel.
  EndDialog(IDCANCEL);
}

void CKorvoVoiceSettingsDlg::OnOK() {
  UpdateData();
  // Comes before the announcement, which takes its values from the settings.
  StoreVoice();
  Settings().StoreInt("[Voice]download", automaticDownload_, true);
  Settings().StoreInt("[Voice]enabled", voiceEnabled_, true);
  Settings().StoreInt("[Voice]useTimbre", useSpokesperson_, true);
  // Switching the voice off affects later lines through the setting, and the line being spoken
  // through `Stop`. Without a voice control there is nothing to stop.
  if (voiceEnabled_) {
    AnnounceOwnVoice();
  } else if (CKorvoVoiceCtrl* voice = CKorvoVoiceCtrl::GetVoiceCtrl()) {
    voice->Stop();
  }
  EndDialog(IDOK);
}

void CKorvoVoiceSettingsDlg::StoreVoice() {
  CKorvoPublicInfo* info = GetMemberInfo();
  const int type = Item<CComboBox>(kSpeakerList).GetCurSel();
  // The type is written only if it differs from the avatar's, or if there is no avatar to compare
  // with. The test has to come before `SetVoiceType` below, which makes the two equal.
  if (info == nullptr || type != info->GetVoiceType()) Settings().StoreInt("[Voice]type", type, true);
  // The settings keep the rate as the text stands in the field, while the avatar gets it as a
  // number. Without an avatar the settings alone are updated.
  Settings().Store("[Voice]rate", rateText_, true);
  if (info == nullptr) return;
  info->SetVoiceType(type);
  info->SetVoiceRate(LeadingInt(rateText_));
}

}  // namespace korvo
