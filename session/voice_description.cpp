/*
 * Turns the user's voice settings into one line of KEY=VALUE pairs, and applies such a line to a
 * member. Both directions use the same key words, each in a long and a short form. The caller's
 * `shortKeys` picks the form, so the writer and the reader of a line must agree on it. SetCommands
 * only cuts a line into pairs; SetCommand gives each pair its meaning.
 */
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/public_info.h"
#include "session/voice_output.h"

namespace korvo {
namespace {

/** A key or value of a voice description, in its two forms. */
struct Word {
  std::string_view longForm;
  std::string_view shortForm;

  std::string_view In(bool shortKeys) const { return shortKeys ? shortForm : longForm; }
};

constexpr Word kVoice = {"VOICE", "V"};
constexpr Word kType = {"TYPE", "T"};
constexpr Word kRate = {"RATE", "R"};
constexpr Word kDesign = {"DESIGN", "D"};
constexpr Word kLanguage = {"LANG", "L"};
// In the short form "0" means on and "1" means off, so a short value can't be read as a truth
// value.
constexpr Word kOn = {"ON", "0"};
constexpr Word kOff = {"OFF", "1"};
constexpr Word kGerman = {"GR", "G"};

struct OwnVoiceSetting {
  Word key;
  std::string_view setting;
};

constexpr OwnVoiceSetting kOwnVoice[] = {
    {kType, "[Voice]type"},
    {kRate, "[Voice]rate"},
    {kDesign, "[Voice]design"},
    {kLanguage, "[Voice]language"},
};

/** Removes the text up to the next separator, and that too, and returns it. */
std::string_view TakeUpTo(std::string_view& text, char separator) {
  const std::string_view taken = text.substr(0, text.find(separator));
  // Without a separator `taken` is the whole text, and one more character would pass its end. From
  // "3,RATE=5" this takes "3" and leaves "RATE=5".
  text.remove_prefix(taken.size() < text.size() ? taken.size() + 1 : taken.size());
  return taken;
}

}  // namespace

std::string VoiceOutput::GetVoiceDescription(bool shortKeys) {
  std::string description;
  for (const OwnVoiceSetting& entry : kOwnVoice) {
    const std::string value = Settings().GetString(entry.setting);
    // An empty setting yields no pair: with only type 2 and design x set, the result is
    // "TYPE=2,DESIGN=x", or "T=2,D=x" with short keys.
    if (value.empty()) continue;
    if (!description.empty()) description += ',';
    description.append(entry.key.In(shortKeys)).append("=").append(value);
  }
  return description;
}

void VoiceOutput::SetCommands(std::string_view description, CKorvoPublicInfo* speaker, bool shortKeys) {
  // A rest without '=' is dropped. Only the first '=' parts key from value, so "D=a=b" sets the
  // design "a=b".
  while (description.find('=') != std::string_view::npos) {
    const std::string key(TakeUpTo(description, '='));
    const std::string value(TakeUpTo(description, ','));
    TraceMessage("CKorvoVoiceCtrl::SetCommands() CMD=%s, VAL=%s\n", key.c_str(), value.c_str());
    SetCommand(key, value, speaker, shortKeys);
  }
}

void VoiceOutput::SetCommand(std::string_view key, std::string_view value, CKorvoPublicInfo* speaker,
                             bool shortKeys) {
  if (!speaker) return;
  const auto is = [shortKeys](std::string_view text, const Word& word) {
    return EqualsNoCase(Trim(text), word.In(shortKeys));
  };
  if (is(key, kVoice) && (is(value, kOn) || is(value, kOff))) speaker->SetVoiceEnabled(is(value, kOn));
  if (is(key, kType)) speaker->SetVoiceType(LeadingInt(value));
  if (is(key, kRate)) speaker->SetVoiceRate(LeadingInt(value));
  if (is(key, kDesign)) speaker->SetVoiceDesign(std::string(Trim(value)));
  // Unlike a voice switch with an unknown word, which changes nothing, an unknown language is
  // applied as 0.
  if (is(key, kLanguage)) speaker->SetVoiceLanguage(is(value, kGerman) ? 1 : 0);
}

}  // namespace korvo
