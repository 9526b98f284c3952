#pragma once

#include <string>
#include <string_view>

#include "session/provided.h"

namespace korvo {

class CKorvoPublicInfo;

/** Speaks chat lines. `CKorvoVoiceCtrl` implements it. Without one, lines are shown whole and not spoken.
 *
 *  The static functions handle voice descriptions, KEY=VALUE pairs between commas, with long keys ("TYPE")
 *  or short ones ("T"). They need no voice control. */
class VoiceOutput : public Provided<VoiceOutput> {
 public:
  /** The user's own voice, from the "[Voice]" settings. */
  static std::string GetVoiceDescription(bool shortKeys);
  /** Applies a description to a member. Unknown keys are ignored, and so is a null speaker. */
  static void SetCommands(std::string_view description, CKorvoPublicInfo* speaker, bool shortKeys);
  static void SetCommand(std::string_view key, std::string_view value, CKorvoPublicInfo* speaker,
                         bool shortKeys);

  virtual void SetVoiceActive(bool active) = 0;
  /** With `report`, a missing language package is offered for download. */
  virtual bool SetLanguage(int language, bool report) = 0;
  /** Parts a line into what is shown and what is spoken. */
  virtual bool SplitChatText(const std::string& text, std::string& display, std::string& speech,
                             bool received) = 0;
  virtual bool Speak(const std::string& text, const CKorvoPublicInfo* speaker) = 0;
  virtual bool SpeakText(const std::string& text, int type, int rate, const std::string& design,
                         int language) = 0;
  /** Breaks off what is being spoken, as when the user turns to another chat. */
  virtual void Stop() = 0;

 protected:
  ~VoiceOutput() = default;
};

}  // namespace korvo
