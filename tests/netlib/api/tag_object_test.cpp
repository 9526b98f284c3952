/*
 * Checks that tag objects turn lists of named, typed attributes into exact bytes and back, and
 * that bad buffers and misplaced calls are refused. No server takes part: a local session is
 * enough to own the objects. An object is either filled by adding attributes and then built, or
 * given a buffer and then parsed, and the order of those calls matters. Attributes are read back
 * through a search position that the object itself remembers, so the order of the lookups in a
 * test is part of what it checks.
 */
#include <gmock/gmock.h>

#include <bit>
#include <limits>

#include "tests/netlib/api/journal.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
// An attribute has one integer field for all kinds of value, so a float travels as its bit pattern
// and text or a block as its address.
uintptr_t Word(float value) { return std::bit_cast<uint32_t>(value); }
// Takes an explicit count, so zero bytes inside a block are compared too.
std::string Bytes(uintptr_t at, uintptr_t count) { return {reinterpret_cast<const char*>(at), count}; }

class TagObjects : public testing::Test, protected LocalSession {
 protected:
  std::string Build(const std::vector<CSTagAttribute>& attributes) {
    const CSHandle object = csTagObjCreate(session);
    for (const CSTagAttribute& attribute : attributes) EXPECT_EQ(csTagObjAddAttribute(object, &attribute), 0);
    EXPECT_EQ(csTagObjBuildBuffer(object), 0);
    return BufferOf(object);
  }

  // Stops short of parsing, for tests that expect the parse to fail or care when it happens. Parse
  // is for buffers that must be accepted.
  CSHandle Load(const std::string& bytes) {
    const CSHandle object = csTagObjCreate(session);
    EXPECT_EQ(csTagObjSetBuffer(object, bytes.data(), static_cast<int32_t>(bytes.size())), 0);
    return object;
  }

  CSHandle Parse(const std::string& bytes) {
    const CSHandle object = Load(bytes);
    EXPECT_EQ(csTagObjParseBuffer(object), 0);
    return object;
  }
};

TEST_F(TagObjects, EachTypeHasItsExactBytes) {
  const struct {
    CSTagAttribute attribute;
    const char* bytes;
  } kCases[] = {
      {{"ab", CSTagUint32, 7}, "98B3 0101 00000016 00000016 0001  20 02 6162 00000007"},
      {{"n", CSTagText, Word("hi")}, "98B3 0101 0000001B 00000019 0001  40 01 6E 00000002 00000000  6869"},
      {{"b", CSTagByte, 0x80}, "98B3 0101 00000013 00000013 0001  05 01 62 FF80"},
      {{"s", CSTagUint16, 0x1234}, "98B3 0101 00000013 00000013 0001  06 01 73 1234"},
      {{"f", CSTagFloat, Word(1.5f)}, "98B3 0101 00000019 00000019 0001  80 01 66 00000001 2CB41780"},
      {{"f", CSTagFloat, Word(-0.75f)}, "98B3 0101 00000019 00000019 0001  80 01 66 00000000 D34BE880"},
      {{"t", CSTagBlockWithText, Word("x"), Word("\0\1"), 2},
       "98B3 0101 0000001D 0000001B 0001  60 01 74 00000002 00000000 01 78  0001"},
  };
  // Goes both ways: the attribute must build to these bytes, and the bytes, once parsed, must
  // build to themselves again. A mistake in reading thus shows up in the second buffer.
  for (const auto& [attribute, bytes] : kCases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Build({attribute}), FromHex(bytes));
    const CSHandle parsed = Parse(FromHex(bytes));
    csTagObjBuildBuffer(parsed);
    EXPECT_EQ(BufferOf(parsed), FromHex(bytes));
  }
  // An object without attributes is valid and still has a header.
  EXPECT_EQ(Build({}), FromHex("98B3 0101 0000000E 0000000E 0000"));
}

TEST_F(TagObjects, ValuesComeBackAndAreFoundInOrder) {
  const std::string text(2000, 't');
  const float infinity = std::numeric_limits<float>::infinity();
  // A byte keeps its low eight bits, so 0x180 comes back as 0x80.
  const CSHandle object = Parse(Build({{"a", CSTagByte, 0x180},
                                       {"long", CSTagText, Word(text.c_str())},
                                       {"a", CSTagFloat, Word(0.1f)},
                                       {"a", CSTagFloat, Word(-infinity)},
                                       {"raw", CSTagOtherBlock, Word("a\0b"), 3}}));
  EXPECT_EQ(csTagObjGetCount(object), 5);
  // Each lookup moves the position on. The same search therefore gives the byte and then the first
  // float, and the two plain steps after it give the second float and the raw block.
  EXPECT_EQ(csTagObjFindTag(object, "a", CSTagAny)->value, 0x80u);
  EXPECT_EQ(csTagObjFindTag(object, "a", CSTagAny)->value, Word(0.1f));
  EXPECT_EQ(csTagObjGetNext(object)->value, Word(-infinity));
  const CSTagAttribute* raw = csTagObjGetNext(object);
  EXPECT_EQ(Bytes(raw->value, raw->second), std::string("a\0b", 3));

  EXPECT_EQ(csTagObjFindTag(object, "long", CSTagText), nullptr) << "the search goes on from where it was";
  // The miss above put the position back to the start, so the same call now succeeds. The text is
  // 2000 characters long, and the 2001st byte shows that a zero is put after it.
  EXPECT_EQ(Bytes(csTagObjFindTag(object, "long", CSTagText)->value, 2001), text + '\0')
      << "and then starts over";
  csTagObjResetIter(object);
  // With a type given, the byte of the same name is passed over.
  EXPECT_EQ(csTagObjFindTag(object, "a", CSTagFloat)->value, Word(0.1f));
}

TEST_F(TagObjects, MalformedBuffersLeaveAnEmptyObjectAndRaiseNothing) {
  // Each buffer is named for its fault. An offset that wraps matters because, added to a length in
  // 32 bits, it could give a small sum and slip past a check against the end.
  const std::pair<const char*, const char*> kCases[] = {
      {"no count", "98B3 0101 0000000C 0000000C"},
      {"magic", "98B4 0101 0000000E 0000000E 0000"},
      {"version", "98B3 00FF 0000000E 0000000E 0000"},
      {"total length", "98B3 0101 0000000F 0000000E 0000"},
      {"header beyond the end", "98B3 0101 0000000E 0000000F 0000"},
      {"too few entries", "98B3 0101 00000016 00000016 0002  20 02 6162 00000007"},
      {"tag into the data", "98B3 0101 00000018 00000013 0001  06 04 616161  61 0000 0000"},
      {"block one too long", "98B3 0101 0000001B 00000019 0001  40 01 6E 00000002 00000001  6869"},
      {"block offset wraps", "98B3 0101 0000001B 00000019 0001  40 01 6E 00000002 FFFFFFFF  6869"},
      {"unknown type's block", "98B3 0101 0000001A 0000001A 0001  61 01 6E 00000001 00000000 00"},
  };
  for (const auto& [fault, bytes] : kCases) {
    SCOPED_TRACE(fault);
    const CSHandle object = Load(FromHex(bytes));
    // A bad buffer is reported by the result and the last error alone. The object keeps neither
    // attributes nor buffer, and the empty journal after the loop shows that no exception event
    // was raised.
    EXPECT_EQ(csTagObjParseBuffer(object), -1);
    EXPECT_EQ(csGetLastError(object), CSErrBadTagBuffer);
    EXPECT_EQ(csTagObjGetCount(object), 0);
    EXPECT_EQ(csTagObjGetBuffer(object, nullptr, nullptr), nullptr);
  }
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(TagObjects, UnknownTypesAreKeptWithoutAValueAndCanBeReadBack) {
  const CSHandle object = Parse(
      FromHex("98B3 01FF 00000022 00000022 0003  21 01 75 DEADBEEF  06 01 6B 0009  A0 01 7A 0000000000"));
  // Builds from the parsed attributes, so the second parse sees what the library wrote and not the
  // input. The unknown types survive with a value of 0, their content being lost, while the known
  // one keeps its 9.
  csTagObjBuildBuffer(object);
  const CSHandle again = Parse(BufferOf(object));
  std::vector<std::pair<uintptr_t, uintptr_t>> typesAndValues;
  while (const CSTagAttribute* next = csTagObjGetNext(again))
    typesAndValues.emplace_back(next->type, next->value);
  EXPECT_THAT(typesAndValues,
              ElementsAre(testing::Pair(33u, 0u), testing::Pair(6u, 9u), testing::Pair(0xA0u, 0u)));
}

TEST_F(TagObjects, ASmallBufferCannotClaimGigabytesByRepeatingOneBlock) {
  std::string bytes = FromHex("98B3 0101 001A000E 000A000E FFFF");
  // The length of 10 is needed because the literal contains zeros, at which the string would
  // otherwise end.
  for (int i = 0; i < 0xFFFF; ++i) bytes += std::string("\x41\0\0\x10\0\0\0\0\0\0", 10);
  // The 65'535 entries of ten bytes come to 655'350, far short of the 1'703'950 set here, so zeros
  // fill the rest. Were the block copied for every entry, this small buffer would grow beyond all
  // measure.
  bytes.resize(0x1A000E);
  EXPECT_EQ(csTagObjParseBuffer(Load(bytes)), -1);
}

TEST_F(TagObjects, WrongAttributesAndWrongMomentsAreRefused) {
  const std::string longest(255, 'x'), tooLong(256, 'x');
  // A name or a block's text may have 255 characters but not 256. Adding 256 to a type yields one
  // that would pass for CSTagByte if it were cut to eight bits.
  const std::pair<CSTagAttribute, CSErrorCode> kCases[] = {
      {{"", CSTagByte}, CSErrBadArgument},
      {{tooLong.c_str(), CSTagByte}, CSErrBadArgument},
      {{"t", CSTagBlockWithText, Word(tooLong.c_str()), Word(""), 0}, CSErrBadArgument},
      {{"t", CSTagText, 0}, CSErrNoMemory},
      {{"t", 256 + CSTagByte}, CSErrNoMemory},
  };
  const CSHandle object = Load(Build({{longest.c_str(), CSTagByte}}));
  const CSTagAttribute good{"t", CSTagByte};
  // From here the calls come at the wrong moment: nothing can be added, and no second buffer set,
  // before the first is parsed, and a buffer is parsed once. These raise exceptions, unlike the
  // wrong attributes further down.
  csTagObjAddAttribute(object, &good);
  csTagObjSetBuffer(object, "0123456789ab", 12);
  EXPECT_EQ(csTagObjParseBuffer(object), 0);
  csTagObjParseBuffer(object);
  // Eleven bytes are refused for their length. The twelve above were refused because a buffer was
  // already there, hence the different code.
  csTagObjSetBuffer(csTagObjCreate(session), "0123456789a", 11);
  EXPECT_THAT(journal.Take(),
              ElementsAre("Exception csTagObjAddAttribute -106", "Exception csTagObjSetBuffer -106",
                          "Exception csTagObjParseBuffer -106", "Exception csTagObjSetBuffer -104"));
  for (const auto& [attribute, error] : kCases) {
    EXPECT_EQ(csTagObjAddAttribute(object, &attribute), -1);
    EXPECT_EQ(csGetLastError(object), error);
  }
  EXPECT_EQ(csTagObjAddAttribute(object, &good), 0);
  // The parsed attribute and the good one: the refused attributes left nothing behind.
  EXPECT_EQ(csTagObjGetCount(object), 2);
}

}  // namespace
}  // namespace korvo::test
