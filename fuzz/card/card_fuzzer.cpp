// The input is tried as a text card and as a binary one. Whatever a conversion writes must be a card again.
#include <cstdlib>

#include "netlib/transport/chnavcard.h"

using namespace korvo;

namespace {

void TryAsBinary(std::string_view card, bool mustBeValid) {
  for (const auto& text : {chnavCardBinaryToText(card), chnavCardBinaryToShort(card, "Ada")}) {
    if (text ? !chnavCardParseText(*text) : mustBeValid) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TryAsBinary(input, false);
  if (const auto lines = chnavCardParseText(input)) {
    TryAsBinary(chnavCardTextToBinary(*lines), true);
    TryAsBinary(chnavCardShortToBinary(*lines), true);
  }
  return 0;
}
