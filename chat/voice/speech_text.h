#pragma once

#include <string>
#include <string_view>

namespace korvo {

struct SplitText {
  std::string display;
  std::string speech;
  /** Whether the text had speech commands, so that `display` is the one to show or send. */
  bool hasCommands = false;
};

/** Parts a chat text at its speech commands, "[:" up to "]". A number to dial stays in the shown text. A line
 *  that the user sends loses its commands, unless the last of them dials. */
SplitText StripSpeechCommands(std::string_view text, bool received);

/** The speech parser's speed, 0 to 9, for a rate in words per minute. */
int ParserSpeed(int rate);

}  // namespace korvo
