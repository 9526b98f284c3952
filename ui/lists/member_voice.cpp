#include "ui/lists/member_voice.h"

#include "chat/voice/voice_ctrl.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "control/app/text.h"
#include "session/object_list.h"
#include "session/public_info.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

void ToggleAllVoices() {
  const bool enabled = Settings().GetBool("[Voice]enabled");
  if (CKorvoVoiceCtrl* voice = CKorvoVoiceCtrl::GetVoiceCtrl(); voice && enabled) voice->Stop();
  Settings().StoreInt("[Voice]enabled", enabled ? 0 : 1, true);
}

void ExplainMissingVoice(bool bot) {
  if (bot) return ShowInfoBox(Settings().GetString("[ErrorMessages]ttsError004"));
  ShowErrorBox(Settings().GetString("[ErrorMessages]ttsError003"));
}

/** True when the user asked for the speech software. */
bool RunVoiceDialog(ModelKey ownAvatar) {
  CKorvoVoiceSettingsDlg dialog(ownAvatar);
  Shell::Current()->RunModal(dialog);
  return dialog.IsDownloadRequested();
}

void DownloadCurrentLanguage(CKorvoVoiceCtrl& voice) {
  voice.DownloadLanguage(CKorvoVoiceCtrl::GetCurrentLanguage(), false, kDownloadFromNorthAmerica);
}

}  // namespace

bool IsVoiceMenuOffered() {
  CKorvoVoiceCtrl* voice = CKorvoVoiceCtrl::GetVoiceCtrl();
  return voice != nullptr && voice->IsVoiceActive() && voice->ShowVoiceError(false);
}

void RunVoiceCommand(CKorvoObjectList& model, UINT command, ModelKey member) {
  if (command == kCmdMuteAllVoices) return ToggleAllVoices();
  CKorvoPublicInfo* info = model.GetPublicInfo(member);
  if (info == nullptr) return;
  if (command == kCmdMuteVoice) return info->SetVoiceMuted(!info->GetVoiceMuted());

  CKorvoVoiceCtrl* voice = CKorvoVoiceCtrl::GetVoiceCtrl();
  if (voice == nullptr) return;
  if (!info->GetVoiceEnabled()) return ExplainMissingVoice(model.IsBot(member));
  if (member != model.GetOwnAvatarKey()) {
    voice->Stop();
    voice->Speak(FormatSetting("[Voice]playText", model.GetHandleName(member)), info);
  } else if (RunVoiceDialog(member)) {
    DownloadCurrentLanguage(*voice);
  }
}

void RunOwnVoiceSettings(CKorvoObjectList& model) {
  CKorvoVoiceCtrl* voice = CKorvoVoiceCtrl::GetVoiceCtrl();
  if (voice == nullptr || !voice->CheckVoiceSettings() || !RunVoiceDialog(model.GetOwnAvatarKey())) return;
  voice->DownloadLanguageSilenced(CKorvoVoiceCtrl::GetCurrentLanguage(), kDownloadFromNorthAmerica);
}

}  // namespace korvo
