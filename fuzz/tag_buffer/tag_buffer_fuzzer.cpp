// Whatever the library agrees to decode, it must encode into something that it decodes again.
#include <cstdlib>
#include <string>

#include "korvo/csapi.h"

namespace {

CSHandle Session() {
  // The comma operator runs csInit before csSessionCreate, and the static does both once, at the
  // first call; later inputs share the session.
  static const CSHandle session = (csInit(0, nullptr, 0, 0), csSessionCreate());
  return session;
}

bool Decode(CSHandle object, const void* bytes, size_t size) {
  return csTagObjSetBuffer(object, bytes, static_cast<int32_t>(size)) == 0 &&
         csTagObjParseBuffer(object) == 0;
}

std::string Encode(CSHandle object) {
  csTagObjBuildBuffer(object);
  uint32_t length = 0;
  const auto* bytes = static_cast<const char*>(csTagObjGetBuffer(object, &length, nullptr));
  // The string copies the bytes, so they outlast the csTagObjClear that comes before they are
  // decoded again.
  return {bytes, length};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CSHandle object = csTagObjCreate(Session());
  if (Decode(object, data, size)) {
    const std::string encoded = Encode(object);
    const uint16_t count = csTagObjGetCount(object);
    // Emptied first, so that the count compared below comes from the second decoding alone.
    csTagObjClear(object);
    if (!Decode(object, encoded.data(), encoded.size()) || csTagObjGetCount(object) != count) std::abort();
    // Only the lengths of the two encodings are compared, not their bytes.
    if (Encode(object).size() != encoded.size()) std::abort();
  }
  csTagObjDelete(object);
  return 0;
}
