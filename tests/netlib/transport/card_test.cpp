#include <gmock/gmock.h>

#include "netlib/transport/chnavcard.h"
#include "netlib/transport/tag_buffer.h"
#include "platform/os/clock.h"

namespace korvo {
namespace {

using testing::ElementsAre;

std::string Binary(const std::vector<std::pair<std::string, std::string>>& texts) {
  chTagWriter card;
  for (const auto& [tag, text] : texts) card.Add({.type = kTagText, .tag = tag, .block = text});
  return card.Finish();
}

std::string Attributes(const std::string& card) {
  const std::vector<chTagEntry> entries = chTagDecode(card).value();
  std::string all;
  for (const chTagEntry& entry : entries) all += entry.tag + "=" + entry.block + " ";
  return all;
}

class Cards : public testing::Test {
 protected:
  os::ManualClock clock;
  const std::string now = std::to_string(os::NowUnixSeconds());
};

TEST_F(Cards, AFullCardGoesFromTextToBufferAndBack) {
  std::string text = "2\nMain St\r\nBack door\n\n";
  for (int line = 3; line <= 25; ++line) text += std::to_string(line) + "\n";
  text += now + "\n1\n";

  const std::string card = chnavCardTextToBinary(chnavCardParseText(text + "ignored").value());
  EXPECT_EQ(
      Attributes(card),
      "Content=kteCard Vs=00.00.01 Ni=13 Fi=14 La=15 In=17 Url=16 An=true pAd=18 pCi=19 pSt=20 pZi=21 "
      "pCo=22 pPh=23 pFa=24 pEm=25 bCo=10 bPo=11 bWo=12 bUr=9 bAd=Main St\r\nBack door bSt=3 bZi=4 bCy=5 "
      "bPh=6 bFa=7 bEm=8 ");
  EXPECT_EQ(chnavCardBinaryToText(card), text);
}

TEST_F(Cards, AShortCardAlwaysHasItsFourAttributes) {
  const std::string card =
      chnavCardShortToBinary(chnavCardParseText("2\nAda\nAugusta\nKing\n\nmaths\r\nlooms\n0\n").value());
  EXPECT_EQ(Attributes(card), "fnm=Augusta lnm=King int=maths\nlooms url= ");
  EXPECT_EQ(chnavCardBinaryToShort(card, "Bo"), "2\nBo\nAugusta\nKing\n\nmaths\r\nlooms\n" + now + "\n");
  EXPECT_EQ(chnavCardBinaryToShort({}, {}), "2\n\n\n\n\n\n" + now + "\n");
}

TEST_F(Cards, OnlySevenOrTwentyEightLinesAfterATwoAreACard) {
  for (size_t lines = 1; lines <= 30; ++lines) {
    EXPECT_EQ(chnavCardParseText("2" + std::string(lines, '\n')).has_value(), lines == 7 || lines == 28)
        << lines;
  }
  EXPECT_FALSE(chnavCardParseText("3\n\n\n\n\n\n\n"));
  EXPECT_FALSE(chnavCardParseText(""));
}

TEST_F(Cards, NoValueCanShiftTheLinesAfterIt) {
  const std::string card =
      Binary({{"Ni", "first\r"}, {"Ni", "second"}, {"Fi", "a\nb"}, {"La", "King"}, {"Zz", "?"}});
  const chnavCardLines lines = chnavCardParseText(chnavCardBinaryToText(card).value()).value();
  EXPECT_THAT(std::vector(&lines[13], &lines[16]), ElementsAre("first\r\n", "a\r\nb", "King"));
}

TEST_F(Cards, ABinaryCardIsNotTrusted) {
  const std::string good = Binary({{"Ni", "Ada"}});
  for (size_t length = 1; length < good.size(); ++length) {
    EXPECT_FALSE(chnavCardBinaryToText(good.substr(0, length))) << length;
  }
  constexpr size_t kMinorVersion = 3, kValueLength = 18;
  EXPECT_FALSE(chnavCardBinaryToShort(std::string(good).replace(kValueLength, 1, "\x7F"), ""));
  EXPECT_FALSE(chnavCardBinaryToText(std::string(good).replace(kMinorVersion, 1, "\x02")));
}

}  // namespace
}  // namespace korvo
