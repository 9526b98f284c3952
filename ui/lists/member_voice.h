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

/** Lets the user choose their own voice, if there is a voice control and it is ready. */
void RunOwnVoiceSettings(CKorvoObjectList& model);

}  // namespace korvo
