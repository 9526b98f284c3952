/*
 * Turns a text into phrases that each carry a copy of the voice in force at that point. ReadScript
 * alternates between plain words and commands. RunCommand either changes the running voice, which
 * later phrases then copy, or appends a phrase of its own. MakeVoice and the bracketed commands
 * both go through ApplySettings, so the same limits hold for a design and for a text.
 */
#include "platform/speech/script.h"

#include <algorithm>

#include "platform/os/strings.h"
#include "platform/win/text.h"

namespace korvo::speech {
namespace {

constexpr int kUsualRate = 180;
constexpr std::string_view kVoiceNames[kVoiceTypes] = {"np", "nb", "nh", "nf", "nd", "nk", "nu", "nr", "nw"};
constexpr std::string_view kDial = "dial";
constexpr std::string_view kPause = "pause";

std::vector<std::string_view> WordsOf(std::string_view text) {
  std::vector<std::string_view> words = Split(text, ' ');
  // Repeated spaces leave empty words, which would part a name from its number in "rate  200".
  std::erase(words, "");
  return words;
}

/** Applies each "name number" that is a setting. */
void ApplySettings(std::string_view settings, Voice& voice) {
  const std::vector<std::string_view> words = WordsOf(settings);
  // The pair moves on by one word, so "rate 200 pitch 70" also tries "200 pitch", which matches no
  // name. A name in last place has no number and is ignored.
  for (size_t next = 1; next < words.size(); ++next) {
    const std::string_view name = words[next - 1];
    const int number = LeadingInt(words[next]);
    if (name == "rate") voice.rate = std::clamp(number, kSlowestRate, kFastestRate);
    if (name == "pitch") voice.pitch = std::clamp(number, 0, kHighestPitch);
    if (name == "range") voice.range = std::clamp(number, 0, kHighestPitch);
  }
}

/** The engine has commands of its own, which begin with a control character. */
std::string PlainWords(std::string_view utf8) {
  std::string words(Trim(utf8));
  // The byte is compared unsigned, since as a signed char the bytes of a multi-byte character
  // could be negative and would be blanked.
  std::ranges::replace_if(
      words, [](unsigned char byte) { return byte < ' '; }, ' ');
  return words;
}

std::string SeparateDigits(std::string_view number) {
  std::string digits;
  for (const char digit : number) {
    // The command's own name drops out here too: "dial 555 0123" becomes "5 5 5 0 1 2 3 ".
    if (digit >= '0' && digit <= '9') digits.append({digit, ' '});
  }
  return digits;
}

void RunCommand(std::string_view command, Voice& voice, std::vector<Phrase>& phrases) {
  if (const auto* name = std::ranges::find(kVoiceNames, command); name != std::end(kVoiceNames)) {
    // The rate carries over, but pitch and range go back to the new type's own, so "[:pitch
    // 70][:nb]" loses the 70.
    voice = {.type = static_cast<int>(name - kVoiceNames), .rate = voice.rate};
  } else if (command.starts_with(kDial)) {
    phrases.push_back({voice, SeparateDigits(command)});
  } else if (command.starts_with(kPause)) {
    phrases.push_back({voice, "", std::clamp(LeadingInt(command.substr(kPause.size())), 0, kLongestPauseMs)});
  } else {
    ApplySettings(command, voice);
  }
}

}  // namespace

Voice MakeVoice(int type, int rate, std::string_view design) {
  Voice voice = {.type = type >= 0 && type < kVoiceTypes ? type : 0,
                 .rate = rate > 0 ? std::clamp(rate, kSlowestRate, kFastestRate) : kUsualRate};
  // The design comes last, so a rate in it wins over the argument.
  ApplySettings(ToLower(design), voice);
  return voice;
}

std::vector<Phrase> ReadScript(std::string_view text, Voice voice) {
  const std::string utf8 = ToUtf8(text);
  std::vector<Phrase> phrases;
  for (std::string_view rest = utf8; !rest.empty();) {
    const size_t start = rest.find(kCommandStart);
    // These words are stored before the command runs, so they keep the old voice. Without a
    // further command `start` is npos, and the whole rest is taken.
    if (std::string words = PlainWords(rest.substr(0, start)); !words.empty()) {
      phrases.push_back({voice, std::move(words)});
    }
    // The search begins at the command, so a bracket in the words before it closes nothing. From
    // npos it finds nothing, which ends the loop.
    const size_t end = rest.find(kCommandEnd, start);
    if (end == std::string_view::npos) break;
    // In "hi [:np] you" `start` is 3 and `end` is 7, which leaves "np".
    RunCommand(ToLower(Trim(rest.substr(0, end).substr(start + kCommandStart.size()))), voice, phrases);
    rest.remove_prefix(end + 1);
  }
  return phrases;
}

}  // namespace korvo::speech
