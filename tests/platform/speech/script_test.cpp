/*
 * Checks how text with bracketed commands becomes phrases with a voice and a pause, and how the
 * parser cuts text into chunks to be spoken. Described turns phrases into one string, so that a
 * case compares voice, words and pause together.
 */
#include "platform/speech/script.h"

#include <gmock/gmock.h>

#include "platform/os/strings.h"
#include "platform/speech/parser.h"

namespace korvo::speech {
namespace {

using testing::ElementsAre;

/** Each phrase as "type/rate/pitch words+pause|". */
std::string Described(const std::vector<Phrase>& phrases) {
  std::string text;
  for (const Phrase& phrase : phrases) {
    // A pitch of -1 means that none was set.
    text += Format("%d/%d/%d %s+%d|", phrase.voice.type, phrase.voice.rate, phrase.voice.pitch.value_or(-1),
                   phrase.words.c_str(), phrase.pauseMs);
  }
  return text;
}

TEST(Script, HonoursOnlyItsOwnCommandsAndClampsTheirNumbers) {
  // A command applies from its place onwards, so "Hello" keeps type 2 and "world" gets type 1.
  // Choosing a voice also drops the pitch set before. Unknown commands and an unclosed bracket
  // vanish, a control character becomes a space, and Latin-1 bytes become UTF-8. One literal is
  // split because "\x01" would otherwise swallow the digits of "900S".
  const std::pair<const char*, const char*> kCases[] = {
      {"Hello [:NB]world", "2/200/-1 Hello+0|1/200/-1 world+0|"},
      {"[:rate 99999999999]a[:rate -4]b", "2/450/-1 a+0|2/80/-1 b+0|"},
      {"[:pitch 500]a[:nk]b", "2/200/99 a+0|5/200/-1 b+0|"},
      {"[:pause 86400000]", "2/200/-1 +1000|"},
      {"[:dial 1-23]", "2/200/-1 1 2 3 +0|"},
      {"[:play /etc/passwd]a[:name ../../x]", "2/200/-1 a+0|"},
      {"a\x01"
       "900S b [:np",
       "2/200/-1 a 900S b+0|"},
      {"Gr\xfc\xdf dich", "2/200/-1 Grüß dich+0|"},
  };
  for (const auto& [text, phrases] : kCases) {
    EXPECT_EQ(Described(ReadScript(text, MakeVoice(2, 200, ""))), phrases) << text;
  }
}

TEST(Script, MakesAUsableVoiceOfWhateverAMemberSends) {
  // A type out of range becomes 0 and a rate of 0 becomes 180, whereas 9999 is cut to 450. Pitch
  // -3 becomes 0, and the last "pitch", which has no number, changes nothing.
  EXPECT_EQ(MakeVoice(9, 0, "../voices/x"), (Voice{.type = 0, .rate = 180}));
  EXPECT_EQ(MakeVoice(-1, 9999, "PITCH -3  RANGE 1000 pitch"), (Voice{0, 450, 0, 99}));
}

std::vector<std::string> Chunks(std::string_view text, int speed) {
  Parser parser;
  parser.SetSpeed(speed);
  parser.StartParse(text);
  std::vector<std::string> chunks;
  while (const auto chunk = parser.NextChunk()) chunks.push_back(*chunk);
  return chunks;
}

TEST(Parser, SpellsHebrewBySoundAndKeepsTheVoiceFromSentenceToSentence) {
  // Each chunk begins with the voice command in force, so it can be spoken by itself. The full
  // stop inside "[:dial 1. 2]" ends no sentence.
  EXPECT_THAT(Chunks("[:nb]שלום! [:dial 1. 2]Hi. Bye", 7),
              ElementsAre("[:nb]shalom![:pause 60]", "[:nb][:dial 1. 2]Hi.[:pause 60]", "[:nb]Bye"));
  EXPECT_THAT(Chunks("  ", 0), ElementsAre());
  // A text without a single space must still be cut below the limit.
  EXPECT_THAT(Chunks(std::string(30000, 'x'), 9),
              testing::Each(testing::SizeIs(testing::Lt(Parser::kChunkLimit))));
}

}  // namespace
}  // namespace korvo::speech
