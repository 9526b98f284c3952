#include "netlib/transport/chnpack.h"

#include <bit>

namespace korvo {
namespace {

// A packed integer begins with a prefix that gives its size, then a sign bit, then the magnitude's bits.
// A negative value is stored with the form's largest magnitude added.
struct PackedForm {
  uint8_t prefix;
  int size;
  int bits;

  constexpr int32_t largest() const { return (1 << bits) - 1; }
  constexpr uint32_t sign() const { return 1u << bits; }
};

constexpr PackedForm kPackedForms[] = {{0x00, 1, 6}, {0x80, 2, 13}, {0xC0, 3, 20}, {0xE0, 4, 27}};
constexpr uint8_t kFullWidthPrefix = 0xF0;
static_assert(kPackedForms[0].bits == kPackedShortestBits);
static_assert(std::countl_one(kFullWidthPrefix) == std::ssize(kPackedForms));

}  // namespace

void chibuildPackCoord(PacketWriter& out, int32_t value) {
  for (const PackedForm& form : kPackedForms) {
    if (value < -form.largest() || value > form.largest()) continue;
    const uint32_t word = value < 0 ? static_cast<uint32_t>(value + form.largest()) | form.sign()
                                    : static_cast<uint32_t>(value);
    int shift = (form.size - 1) * 8;
    out.u8(static_cast<uint8_t>(form.prefix | word >> shift));
    for (shift -= 8; shift >= 0; shift -= 8) out.u8(static_cast<uint8_t>(word >> shift));
    return;
  }
  out.u8(kFullWidthPrefix).i32(value);
}

rcvpackCoordRead rcvpackUnpackShortCoord(PacketReader in) {
  const int32_t value = rcvpackTakeCoord(in, in.peekU32());
  return {value, in};
}

std::string chnpackTerminated(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + 1);
  chnpackSetData(kDataKindText, bytes, text);
  return text;
}

}  // namespace korvo
