/*
 * Checks whole-text replacement, placeholder filling and the filling of texts taken from the
 * settings. The first two need no running application and are plain tests, while FormatSetting
 * looks up a key and so runs under the application fixture.
 */
#include "control/app/text.h"

#include <gtest/gtest.h>

#include "tests/support/app/app_fixture.h"

namespace korvo {
namespace {

TEST(ReplaceAll, HonoursCaseAndWordBoundaries) {
  struct Case {
    const char *text, *find, *replacement;
    bool ignoreCase, wholeWords;
    std::optional<std::string> result;
  };
  // No match gives nullopt, which differs from a match that leaves an empty text. The scan runs
  // left to right past what it inserted: "aaa" with "aa" to "b" gives "ba".
  const Case cases[] = {
      {"abc ABC abcd", "abc", "x", true, true, "x x abcd"},
      {"abc ABC abcd", "abc", "x", true, false, "x x xd"},
      {"abc ABC abcd", "abc", "x", false, false, "x ABC xd"},
      {"AAA", "a", "aa", true, false, "aaaaaa"},
      {"aaa", "aa", "b", false, false, "ba"},
      {"abc", "abc", "", false, false, ""},
      {"x\tabc\n", "abc", "y", false, true, "x\ty\n"},
      {"xabc abc\r", "abc", "y", false, true, std::nullopt},
      {"ab", "abc", "y", false, false, std::nullopt},
      {"abc", "", "y", false, false, std::nullopt},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(CKorvoApp::ReplaceAll(row.text, row.find, row.replacement, row.ignoreCase, row.wholeWords),
              row.result)
        << row.text;
  }
}

TEST(FormatString, FillsKnownPlaceholdersOnceAndMarksTheOthers) {
  // One digit is read, so "%12" is %1 followed by a 2. The inserted "<%2>" is not expanded again.
  const std::pair<std::string, const char*> cases[] = {
      {"%2 and %1", "Bo and <%2>"}, {"%0%3%A%Z", "????"}, {"%%1 %s 100%", "%<%2> %s 100%"}, {"%12", "<%2>2"}};
  for (auto [text, result] : cases) {
    CKorvoApp::FormatString2(text, "<%2>", "Bo");
    EXPECT_EQ(text, result);
  }

  std::string text = "%1 joined %2";
  // The text is format, argument and output at once, so the argument must survive until the result
  // is complete. With one argument, %2 becomes a question mark.
  CKorvoApp::FormatString1(text, text);
  EXPECT_EQ(text, "%1 joined %2 joined ?");
}

using InterfaceText = test::AppTest;

TEST_F(InterfaceText, IsFilledInWithItsLineBreaks) {
  EXPECT_EQ(FormatSetting("[DialogString]invalidLink", "a.vtx"),
            "Invalid link for veltrex Mirovan.\n(a.vtx)");
  EXPECT_EQ(FormatSetting("[ChatMacro]text01", "Ada", "Bo"), "Ada waves hello to Bo");
}

}  // namespace
}  // namespace korvo
