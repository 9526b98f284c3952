// The input is a chat line and a voice design. What would reach the engine must be plain words in a valid
// voice.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/speech/parser.h"
#include "platform/speech/script.h"

using namespace korvo::speech;

namespace {

void Check(std::string_view text, const Voice& start) {
  for (const Phrase& phrase : ReadScript(text, start)) {
    const Voice& voice = phrase.voice;
    if (voice.type < 0 || voice.type >= kVoiceTypes || voice.rate < kSlowestRate ||
        voice.rate > kFastestRate || phrase.pauseMs < 0 || phrase.pauseMs > kLongestPauseMs ||
        std::ranges::any_of(phrase.words, [](unsigned char byte) { return byte < ' '; })) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Voice voice = MakeVoice(0, 0, input);
  Check(input, voice);
  Parser parser;
  parser.StartParse(input);
  while (const auto chunk = parser.NextChunk()) {
    if (chunk->size() >= Parser::kChunkLimit) std::abort();
    Check(*chunk, voice);
  }
  return 0;
}
