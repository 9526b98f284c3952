/*
 * Spells the whole text by sound once, in StartParse, and then cuts a sentence off the front of
 * `rest_` with each NextChunk. A chunk consists of the voice commands carried over from earlier
 * sentences, the sentence itself, and a pause if more text follows. Repeating the commands lets a
 * chunk be spoken on its own.
 */
#include "platform/speech/parser.h"

#include <algorithm>

#include "platform/os/strings.h"
#include "platform/speech/script.h"
#include "platform/win/text.h"

namespace korvo::speech {
namespace {

constexpr size_t kLongestSentence = Parser::kChunkLimit / 2;
// At most 2560 bytes of carried commands, 5120 of sentence and a short pause command stay below
// the limit of 10240.
constexpr size_t kMostCarriedBytes = Parser::kChunkLimit / 4;
constexpr int kPauseMsPerSpeedStep = 30;

constexpr char32_t kAlef = U'\u05d0';
constexpr char32_t kVav = U'\u05d5';
constexpr char32_t kYod = U'\u05d9';
// From alef to tav, with the final forms.
constexpr std::string_view kLetterSounds[] = {"a", "b",  "g", "d",  "h",  "v", "z", "kh", "t",
                                              "y", "kh", "k", "l",  "m",  "m", "n", "n",  "s",
                                              "a", "f",  "p", "ts", "ts", "k", "r", "sh", "t"};

constexpr bool IsVowelPoint(char32_t character) { return character >= U'\u0591' && character <= U'\u05c7'; }

/** Hebrew leaves most vowels unwritten. Vav and yod stand for one after a consonant; elsewhere "a" is the
 *  likeliest. */
std::string SpellBySound(std::u32string_view text) {
  // Shin, lamed, vav and final mem become "sh", "al", "o" and "m": an "a" goes between two
  // consonants, and vav after a consonant is a vowel.
  std::string spelled;
  bool afterConsonant = false;
  for (const char32_t character : text) {
    if (IsVowelPoint(character)) continue;
    if (!IsHebrewLetter(character)) {
      spelled += EncodeUtf8({&character, 1});
      afterConsonant = false;
    } else if (afterConsonant && (character == kVav || character == kYod)) {
      spelled += character == kVav ? "o" : "ee";
      afterConsonant = false;
    } else {
      const std::string_view sound = kLetterSounds[character - kAlef];
      const bool consonant = sound != "a";
      if (afterConsonant && consonant) spelled += 'a';
      spelled += sound;
      afterConsonant = consonant;
    }
  }
  return spelled;
}

// A command from which ReadScript makes nothing to play can only matter for the words after it.
bool ChangesVoice(std::string_view command) { return ReadScript(command, {}).empty(); }

}  // namespace

void Parser::SetSpeed(int speed) { speed_ = std::clamp(speed, 0, kFastestSpeed); }

void Parser::StartParse(std::string_view text) {
  rest_ = Trim(SpellBySound(DecodeText(text)));
  voiceCommands_.clear();
}

void Parser::StopParse() { StartParse(""); }

std::optional<std::string> Parser::NextChunk() {
  if (rest_.empty()) return std::nullopt;
  // Copied before TakeSentence adds the commands of this sentence, which still stand in the
  // sentence itself.
  std::string chunk = voiceCommands_;
  chunk += TakeSentence();
  if (!rest_.empty()) chunk += Format("[:pause %d]", (kFastestSpeed - speed_) * kPauseMsPerSpeedStep);
  return chunk;
}

std::string Parser::TakeSentence() {
  const std::string_view text = CutToBytes(rest_, kLongestSentence);
  size_t length = 0;
  for (bool ended = false; !ended && length < text.size();) {
    const std::string_view ahead = text.substr(length);
    if (ahead.starts_with(kCommandStart)) {
      // If no end is found, the command takes in the rest of `text`, which is then passed over but
      // not carried on.
      const std::string_view command = ahead.substr(0, std::min(ahead.find(kCommandEnd), ahead.size()) + 1);
      if (command.ends_with(kCommandEnd) && ChangesVoice(command) &&
          voiceCommands_.size() + command.size() <= kMostCarriedBytes) {
        voiceCommands_ += command;
      }
      length += command.size();
    } else {
      ended = ahead.starts_with(". ") || ahead.starts_with("! ") || ahead.starts_with("? ");
      ++length;
    }
  }
  std::string sentence = rest_.substr(0, length);
  // From "Hi. Go." this call takes "Hi." and leaves "Go.". When nothing but spaces follows, npos
  // erases everything.
  rest_.erase(0, rest_.find_first_not_of(' ', length));
  return sentence;
}

}  // namespace korvo::speech
