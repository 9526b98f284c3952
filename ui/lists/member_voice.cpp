#include "ui/lists/member_voice.h"

#include "control/app/settings.h"
#include "session/object_list.h"
#include "session/public_info.h"
#include "session/voice_output.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

void ToggleAllVoices() {
  const bool enabled = Settings().GetBool("[Voice]enabled");
  Settings().StoreInt("[Voice]enabled", enabled ? 0 : 1, true);
}

}  // namespace

bool IsVoiceMenuOffered() { return VoiceOutput::Get() != nullptr; }

void RunVoiceCommand(CKorvoObjectList& model, UINT command, ModelKey member) {
  if (command == kCmdMuteAllVoices) return ToggleAllVoices();
  CKorvoPublicInfo* info = model.GetPublicInfo(member);
  if (info == nullptr) return;
  if (command == kCmdMuteVoice) info->SetVoiceMuted(!info->GetVoiceMuted());
}

}  // namespace korvo
