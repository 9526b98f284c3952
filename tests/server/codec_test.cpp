/*
 * Holds three wire formats against literal bytes, in both directions: packed integers, the frames
 * of a stream, and the text that carries frames over HTTP.
 */
#include "server/wire/codec.h"

#include <gtest/gtest.h>

#include "server/wire/frame.h"
#include "tests/server/hex.h"

namespace korvo::test {
namespace {

using namespace server;

TEST(ServerCodec, PackedIntegersTakeTheShortestForm) {
  // The values sit at the edges between lengths: 63 takes one byte and 64 two. The shorter forms
  // store a negative number as its magnitude with the bits inverted, so -1 is 7e and -63 is 40;
  // the five-byte form is plain two's complement.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00"},
      {63, "3f"},
      {-1, "7e"},
      {-63, "40"},
      {64, "8040"},
      {-64, "bfbf"},
      {8191, "9fff"},
      {-8191, "a000"},
      {8192, "c02000"},
      {-1048575, "d00000"},
      {1048576, "e0100000"},
      {-134217727, "e8000000"},
      {134217728, "f008000000"},
      {-134217728, "f0f8000000"},
  };
  for (const auto& [value, notation] : cases) {
    const Bytes bytes = Hex(notation);
    EXPECT_EQ(Writer().packed(value).data(), bytes) << value;
    Reader in(bytes);
    EXPECT_EQ(in.packed(), value);
    EXPECT_TRUE(in.ok() && in.left() == 0) << value;
  }
}

TEST(ServerCodec, AFrameCarriesItsFarAddress) {
  // The length 0011 is 17: it counts everything after itself, 12 bytes of head and 5 of text.
  const Bytes bytes = Hex("0011 0001 0000 000a 0a000001 0fa0 'hello'");
  EXPECT_EQ((Frame{Frame::kData, {0x0a000001, 4000}, "hello"}.Encode()), bytes);
  EXPECT_EQ(Frame::Parse(bytes)->payload, "hello");
  EXPECT_FALSE(Frame::Parse(Hex("0006 0002 0000 000b")));
}

TEST(ServerCodec, TunnelTextSurvivesProxies) {
  EXPECT_EQ(ToTunnelText(Hex("0006 0001 0000 000b")), "GMGHGGG0B");
  // Capitals serve as codes, G for a zero byte, so a real "A" goes as its hex digits 41.
  EXPECT_EQ(ToTunnelText(Hex("61 41 20 00 0a")), "a41+G0A");
  EXPECT_EQ(ToTunnelText("&?+\xff\\<>=~7\x7f"), "QRSTUVWX~377F");
  Bytes all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(FromTunnelText(ToTunnelText(all) + " \r\n"), all);
}

}  // namespace
}  // namespace korvo::test
