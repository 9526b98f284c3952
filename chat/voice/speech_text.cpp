#include "chat/voice/speech_text.h"

#include <algorithm>

#include "platform/os/strings.h"
#include "platform/speech/parser.h"
#include "platform/speech/script.h"

namespace korvo {
namespace {

constexpr std::string_view kDial = "dial";

struct Commands {
  std::string without;  // the text without them
  bool any_closed = false;
  bool last_dials = false;
  bool last_open = false;
};

Commands FindCommands(std::string_view text) {
  Commands found;
  for (;;) {
    const size_t start = text.find(speech::kCommandStart);
    found.without += text.substr(0, start);
    if (start == std::string_view::npos) return found;
    text.remove_prefix(start + speech::kCommandStart.size());

    const size_t end = text.find(speech::kCommandEnd);
    found.last_dials = StartsWithNoCase(text, kDial);
    found.last_open = end == std::string_view::npos;
    if (found.last_open) return found;
    found.any_closed = true;
    if (found.last_dials) found.without += text.substr(0, end).substr(kDial.size());
    text.remove_prefix(end + 1);
  }
}

}  // namespace

SplitText StripSpeechCommands(std::string_view text, bool received) {
  const Commands commands = FindCommands(text);
  const std::string whole(text);
  if (!received && commands.last_dials) return {whole, whole, true};
  if (received && commands.last_open) return {whole, commands.without, false};
  return {commands.without, whole, commands.any_closed};
}

int ParserSpeed(int rate) {
  // A step is 25 words per minute up to this speed, and 50 above it.
  constexpr int kLastFineSpeed = 5;
  rate = std::clamp(rate, 0, speech::kFastestRate);
  const int speed = std::max((rate - 63) / 25, 0);
  return speed <= kLastFineSpeed ? speed : std::min((rate + 75) / 50, speech::Parser::kFastestSpeed);
}

}  // namespace korvo
