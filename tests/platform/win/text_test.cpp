/*
 * Checks two promises about text: bytes become UTF-8 whichever code page they came in, and a cut
 * at a byte limit keeps characters whole.
 */
#include "platform/win/text.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(Text, IsUtf8WhenItCanBeAndInTheCodePageOtherwise) {
  const struct {
    int codePage;
    const char* bytes;
    const char* shown;
  } cases[] = {
      {1255, "Grüße 日本 🙂", "Grüße 日本 🙂"},
      {1252, "caf\xe9", "café"},
      {1252, "\x80 5", "€ 5"},
      {1252, "a\x81z", "a\ufffdz"},
      {1252, "grü\xc3", "grü"},
      {1252, "ab\xe6\x97", "ab"},
      {1252, "\xc0\xaf", "À¯"},
      {1252, "\xed\xa0\x80", "í\u00a0€"},
      {1251, "\xcf\xf0\xe8", "При"},
      {1255, "\xf9\xec\xe5\xed", "שלום"},
      {1255, "\xe0", "א"},
      {936, "\xd6\xd0\xce\xc4\xd6", "中文\ufffd"},
      {1, "caf\xe9", "café"},
  };
  for (const auto& entry : cases) {
    // Only bytes that are not valid UTF-8 are read in this page: the lone e9 becomes é under 1252,
    // while the first case passes unchanged under 1255.
    SetCodePage(entry.codePage);
    EXPECT_EQ(ToUtf8(entry.bytes), entry.shown);
  }
}

TEST(Text, IsNeverCutInsideACharacter) {
  // 日 and 本 take three bytes each, so a limit of 3 leaves just "a", and 4 is the first that fits
  // "a日".
  EXPECT_EQ(CutToBytes("a日本", 3), "a");
  EXPECT_EQ(CutToBytes("a日本", 4), "a日");
  EXPECT_EQ(CutToBytes("a日本", 7), "a日本");
  // Bytes that form no UTF-8 count one by one, so this cut may fall between them.
  EXPECT_EQ(CutToBytes("5 \xa3\xa3\xa3", 3), "5 \xa3");
}

}  // namespace
}  // namespace korvo
