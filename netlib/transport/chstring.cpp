#include "netlib/transport/chstring.h"

namespace korvo {

chString csosStrdup(const char* text) { return text != nullptr ? text : ""; }

chString csosNormalizeLines(std::string_view text) {
  chString joined;
  joined.reserve(text.size());
  bool afterBreak = false;
  for (const char character : text.substr(0, text.find('\0'))) {
    if (character == '\r' || character == '\n') {
      afterBreak = true;
      continue;
    }
    if (afterBreak && !joined.empty()) joined += "\r\n";
    afterBreak = false;
    joined += character;
  }
  return joined;
}

}  // namespace korvo
