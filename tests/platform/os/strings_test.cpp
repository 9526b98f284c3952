/*
 * Pins down how text becomes numbers and how percent escapes are written and read, malformed input
 * included.
 */
#include "platform/os/strings.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvo {
namespace {

TEST(Strings, LeadingNumbersReadLikeTheCLibraryWithoutOverflow) {
  // Reading stops at the first character that does not fit, so " +12px" gives 12; a number beyond
  // the range of int gives the largest int.
  const std::pair<const char*, int> cases[] = {
      {"", 0},    {"x1", 0},  {" +12px", 12},
      {"-7", -7}, {"+-7", 0}, {"99999999999", std::numeric_limits<int>::max()}};
  for (const auto& [text, number] : cases) EXPECT_EQ(LeadingInt(text), number) << text;
  EXPECT_EQ(LeadingDouble(" -1.5e1,2"), -15);
  EXPECT_FALSE(ParseInt("12px"));
}

TEST(Strings, PercentEscapesRoundTripAndMalformedOnesStay) {
  EXPECT_EQ(PercentEncode("a b/ü", "/"), "a%20b/%C3%BC");
  EXPECT_EQ(PercentDecode("a%20b/%C3%bc"), "a b/ü");
  // A sign is no hex digit, so "%-1" stays as it is, and "%4" lacks its second digit.
  EXPECT_EQ(PercentDecode("%zz%-1%4"), "%zz%-1%4");
}

}  // namespace
}  // namespace korvo
