/*
 * Takes chat text apart at its embedded speech commands, and turns a rate in words per minute into
 * one of the speech parser's speeds. One scan collects the text without commands and a few flags;
 * these and the direction of the line then decide which version is shown and which is spoken.
 * Nothing is kept between calls.
 */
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
  bool anyClosed = false;
  bool lastDials = false;
  bool lastOpen = false;
};

// Scans from left to right, so the `last...` flags describe the final command. "a[:dial 12]b"
// yields "a 12b". A command that is never closed ends the scan, and its text is left out even if
// it dials.
Commands FindCommands(std::string_view text) {
  Commands found;
  for (;;) {
    const size_t start = text.find(speech::kCommandStart);
    found.without += text.substr(0, start);
    if (start == std::string_view::npos) return found;
    text.remove_prefix(start + speech::kCommandStart.size());

    const size_t end = text.find(speech::kCommandEnd);
    found.lastDials = StartsWithNoCase(text, kDial);
    found.lastOpen = end == std::string_view::npos;
    if (found.lastOpen) return found;
    found.anyClosed = true;
    // "dial" holds no "]", so `end` is at least 4 here and the inner `substr` cannot throw.
    if (found.lastDials) found.without += text.substr(0, end).substr(kDial.size());
    text.remove_prefix(end + 1);
  }
}

}  // namespace

SplitText StripSpeechCommands(std::string_view text, bool received) {
  const Commands commands = FindCommands(text);
  const std::string whole(text);
  if (!received && commands.lastDials) return {whole, whole, true};
  if (received && commands.lastOpen) return {whole, commands.without, false};
  return {commands.without, whole, commands.anyClosed};
}

int ParserSpeed(int rate) {
  // A step is 25 words per minute up to this speed, and 50 above it.
  constexpr int kLastFineSpeed = 5;
  constexpr int kFineStep = 25;
  constexpr int kCoarseStep = 50;
  constexpr int kFineStart = 63;     // the rate at which speed 0 would begin
  constexpr int kCoarseStart = -75;  // the same for the steps of 50
  rate = std::clamp(rate, 0, speech::kFastestRate);
  const int speed = std::max((rate - kFineStart) / kFineStep, 0);
  // 212 gives (212 - 63) / 25 = 5. 213 would give 6, so the coarse formula takes over: (213 + 75)
  // / 50 is 5 again, and speed 6 begins at 225.
  return speed <= kLastFineSpeed
             ? speed
             : std::min((rate - kCoarseStart) / kCoarseStep, speech::Parser::kFastestSpeed);
}

}  // namespace korvo
