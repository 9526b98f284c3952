#pragma once

#include <string>

#include "platform/os/strings.h"

namespace korvo::test {

/** Bytes from pairs of hexadecimal digits and 'quoted text'. Blanks between them are for the reader. */
inline std::string Hex(std::string_view notation) {
  std::string bytes;
  while (!(notation = TrimLeft(notation)).empty()) {
    const bool quoted = notation.front() == '\'';
    const size_t size = quoted ? notation.find('\'', 1) + 1 : 2;
    if (quoted) {
      bytes += notation.substr(1, size - 2);
    } else {
      bytes += static_cast<char>(ParseInt(notation.substr(0, size), 16).value());
    }
    notation.remove_prefix(size);
  }
  return bytes;
}

}  // namespace korvo::test
