#pragma once

#include "platform/win/types.h"
#include "session/model_keys.h"

// The voice submenu of a member.

namespace korvo {

class CKorvoObjectList;

/** Whether members have a voice submenu at this moment. */
bool IsVoiceMenuOffered();

/** Acts on a command from `kCmdMuteVoice` to `kCmdMuteAllVoices`. */
void RunVoiceCommand(CKorvoObjectList& model, UINT command, ModelKey member);

}  // namespace korvo
