#include "netlib/transport/chstring.h"

namespace korvo {

chString csosStrdup(const char* text) { return text != nullptr ? text : ""; }

chString csosNormalizeLines(std::string_view text) {
  chString joined;
  joined.reserve(text.size());
  bool after_break = false;
  for (const char character : text.substr(0, text.find('\0'))) {
    if (character == '\r' || character == '\n') {
      after_break = true;
      continue;
    }
    if (after_break && !joined.empty()) joined += "\r\n";
    after_break = false;
    joined += character;
  }
  return joined;
}

}  // namespace korvo
