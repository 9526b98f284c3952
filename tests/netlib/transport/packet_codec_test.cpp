/*
 * Checks the lowest-level encodings byte for byte: packed integers, fixed-size packet heads,
 * angles, proxy frames and the text lines of the HTTP tunnel. The tests share no state, and where
 * a decoder exists the encoded form is also read back.
 */
#include "netlib/transport/chnavatar.h"
#include "netlib/transport/chnhttp.h"
#include "netlib/transport/chproxyprot.h"
#include "tests/netlib/transport/wire_fixture.h"

#include <cmath>

namespace korvo::test {
namespace {

TEST(PackedIntegers, TakeTheShortestFormAndComeBack) {
  // The values sit at the edges of each length: one byte reaches 63 either way, two 8191, three
  // 1048575, four 134217727, and five take the rest. Up to four bytes a negative number is the
  // complement of its absolute value, so -1 is 7E, the low seven bits of ~1. The five-byte form is
  // F0 and a plain two's complement integer.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00"},
      {63, "3F"},
      {64, "8040"},
      {-1, "7E"},
      {-63, "40"},
      {-64, "BFBF"},
      {8191, "9FFF"},
      {-8191, "A000"},
      {8192, "C02000"},
      {-8192, "DFDFFF"},
      {-1048575, "D00000"},
      {1048576, "E0100000"},
      {134217727, "E7FFFFFF"},
      {-134217727, "E8000000"},
      {134217728, "F008000000"},
      {-134217728, "F0F8000000"},
      {INT32_MIN, "F080000000"},
  };
  for (const auto& [value, notation] : cases) {
    PacketWriter out;
    chibuildPackCoord(out, value);
    EXPECT_THAT(out.take(), Is(notation)) << value;
    const std::string bytes = Bytes(notation);
    PacketReader in(bytes);
    EXPECT_EQ(rcvpackUnpackCoord(in), value);
    EXPECT_TRUE(in.ok() && in.atEnd()) << value;
    // Inside a packet, further fields follow, and must be left where they are.
    const std::string packet = bytes + Bytes("FFFFFFFF");
    PacketReader followed(packet);
    EXPECT_EQ(rcvpackUnpackCoord(followed), value);
    EXPECT_TRUE(followed.ok() && followed.remaining() == 4) << value;
  }
  // 7F is a negative zero and reads as 0. FF starts a five-byte number although its low four bits
  // are set, which the reader ignores.
  PacketReader neverWritten("\x7F\xFF\x01\x02\x03\x04");
  EXPECT_EQ(rcvpackUnpackCoord(neverWritten), 0);
  EXPECT_EQ(rcvpackUnpackCoord(neverWritten), 0x01020304);
}

TEST(PacketHeads, WriteBigEndianAndFailRatherThanPassTheirRoom) {
  PacketHead<7> head;
  head.u8(0x12).u16(0x3456).u32(0x789ABCDE);
  EXPECT_THAT(std::string(head.view()), Is("12 3456 789ABCDE"));
  EXPECT_TRUE(head.ok());
  head.u8(0xFF);
  EXPECT_FALSE(head.ok());
  EXPECT_THAT(std::string(head.view()), Is("12 3456 789ABCDE")) << "nothing past the room is written";

  // The second u16 would need a fourth byte. It is dropped whole, not written in part.
  PacketHead<3> tooShort;
  EXPECT_FALSE(tooShort.u16(1).u16(2).ok());
  EXPECT_THAT(std::string(tooShort.view()), Is("0001"));
}

TEST(Angles, AreReducedToStepsOfTwoDegrees) {
  // Steps are cut, not rounded: -0.5 rad is 331.35 degrees, or 165.7 steps, giving 165. A tiny
  // negative angle must not wrap to a full circle, which would be step 180, one past the last.
  const std::pair<float, int> cases[] = {{0, 0},      {-0.5f, 165}, {3.1415927f, 90}, {7.0f, 20},
                                         {-1e-9f, 0}, {NAN, 0},     {INFINITY, 0}};
  for (const auto& [angle, steps] : cases)
    EXPECT_EQ(chnavToWire({.angle = angle}).orientation[3], steps) << angle;
  EXPECT_LT(chnavToWire({.angle = 1e30f}).orientation[3], 180);
}

TEST(Frames, CarryTheFarAddress) {
  // The leading length leaves out its own two bytes: 12 more of head and 5 of data make 0x11.
  EXPECT_THAT(chnFrameData("hello", {0x0A000001, 4000}), Is("0011 0001 0000 000A 0A000001 0FA0 'hello'"));
}

TEST(TunnelLines, EscapeWhatProxiesMightTamperWith) {
  // Bytes 0 to 9 become the letters G to P, so the frame 0006 0001 0000 000B reads GMGHGGG0B.
  EXPECT_EQ(chnHttpEncode(chnFrameHello(false)), "t=GMGHGGG0B\r\n");
  EXPECT_EQ(chnHttpEncode(chnFrameHello(true)), "t=GMGHGGG0C\r\n");
  EXPECT_EQ(chnHttpEncode(Bytes("61 41 20 00 0A")), "t=a41+G0A\r\n");
  EXPECT_EQ(chnHttpEncode(Bytes("'&+<=>?\\' FF 09 '7/~' 7F 80")), "t=QSVXWRUTP37/~7F80\r\n");
  // Blanks and tabs between the codes are skipped. Y and Z count from G like the other letters,
  // 0x59 - 0x47 being 0x12.
  EXPECT_THAT(chnHttpDecode("a 41\t+YZ\r\n"), Is("61 41 20 12 13"));

  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  // Drops the "t=" that the encoder puts before the data.
  EXPECT_EQ(chnHttpDecode(chnHttpEncode(everyByte).substr(2)), everyByte);
}

}  // namespace
}  // namespace korvo::test
