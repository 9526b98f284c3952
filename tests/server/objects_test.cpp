/*
 * Checks the object protocol, which travels as commands inside ordinary chat lines: members list,
 * move, take, drop and delete a chair, and the answers and the news to others are compared as
 * text. Request says a command and returns what its sender was told, while Told fetches a member's
 * news and empties it. An object is either in the place (p) or carried by a member (m), and this
 * and its owner decide which actions succeed.
 */
#include "tests/server/community_fixture.h"

namespace korvo::test {
namespace {

using namespace server;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Fields are a two-digit hexadecimal length and then the text: 09 covers o00000001, the 04 after
// it aTAK, and the last 04 the label.
constexpr char kTake[] = "A09o0000000104aTAK04take";
constexpr char kDrop[] = "A09o0000000104aDRO04drop";
constexpr char kDelete[] = "A09o0000000104aDEL06delete";

class ServerObjects : public CommunityTest {
 protected:
  ServerObjects() {
    Offer({.objects = {{"Chair",
                        "Plaza",
                        "c.wrl",
                        "1,,2",
                        {{"CNT", "3"}, {"TPR", "9"}, {"a3DSit", "Sit"}, {"aTAK", "Steal"}}}}});
    ada = Arrive(kAda, "Ada");
    bo = Arrive(kBo, "Bo");
  }

  /** The object messages that a member has been sent; the service's bot is avatar 4. */
  std::vector<std::string> Told(const Member& member) {
    std::vector<std::string> messages = Heard(member);
    for (std::string& message : messages) {
      EXPECT_TRUE(message.starts_with("4:\x01\x1b") && message.ends_with('\x01')) << message;
      // Cuts the four characters "4:", 01 and 1b in front and the closing 01, five in all.
      message = message.substr(4, message.size() - 5);
    }
    return messages;
  }

  std::vector<std::string> Request(const Member& member, const std::string& request) {
    Say(member, Command(0x1a, request));
    return Told(member);
  }

  Member ada, bo;
};

TEST_F(ServerObjects, AListHasTheAttributesInTheOrderAsked) {
  EXPECT_EQ(community->FindAvatar(4)->attributeWord, 0x31000000u);
  // XYZ is asked for but the chair has none, so 08 counts the other five attributes and three
  // actions, which the closing 01a asks for. Length 1a is 26, the characters of the full address
  // made from c.wrl. The configured label Steal gives way to Take.
  EXPECT_THAT(Request(ada, "L01p03NAM03WRL03POS03TPR03XYZ03CNT01a"),
              ElementsAre("l01p0109o000000010803NAM05Chair03WRL1ahttp://10.0.0.1:2000/c.wrl03POS041,,2"
                          "03TPR01903CNT01304aMOV04Move04aTAK04Take06a3DSit03Sit"));
  EXPECT_THAT(Request(ada, "L01m03NAM01a"), ElementsAre("l01m00"));
  EXPECT_THAT(Request(ada, "L0am00000000503NAM"), IsEmpty()) << "a scope with a digit too many";
  EXPECT_THAT(Request(ada, "R09o0000000103CNT\x1a"), ElementsAre("l01p0109o000000010103CNT013"));
  EXPECT_THAT(Told(bo), IsEmpty());
}

TEST_F(ServerObjects, EverybodySeesAMove) {
  Request(bo, "L01p03POS03TPR");
  EXPECT_THAT(Request(ada, "A09o0000000104aMOV04Move"), ElementsAre("m01p09o00000001"));
  // The new position is accepted and the WRL is not: Bo still reads c.wrl below.
  Request(ada, "S09o0000000103POS055,,-103WRL04evil");
  EXPECT_THAT(Told(bo), ElementsAre("l01p0109o000000010303POS055,,-103TPR01903CNT013"));
  EXPECT_THAT(Request(bo, "L01p03WRL"), ElementsAre(HasSubstr("c.wrl")));
}

TEST_F(ServerObjects, OnlyItsOwnerDropsMovesOrDeletesAnObject) {
  EXPECT_THAT(Request(ada, kDelete), IsEmpty());
  EXPECT_THAT(Request(ada, kTake), ElementsAre("d01p09o00000001", testing::StartsWith("l01m0109o00000001")));
  EXPECT_THAT(Told(bo), ElementsAre("d01p09o00000001"));
  EXPECT_THAT(Request(bo, "L09m0000000503NAM01a"), ElementsAre("l09m000000050109o000000010103NAM05Chair"));
  for (const char* request : {kTake, kDrop, kDelete}) EXPECT_THAT(Request(bo, request), IsEmpty());

  EXPECT_THAT(Request(ada, kDrop), ElementsAre("d01m09o00000001", HasSubstr("04aDEL06Delete")));
  EXPECT_THAT(Told(bo), ElementsAre(testing::Not(HasSubstr("aTAK"))));
  // Bo does not own the chair, so the answer is its real position, 1,,2, and not the 9 just sent.
  EXPECT_THAT(Request(bo, "S09o0000000103POS019"), ElementsAre(HasSubstr("03POS041,,2")));
  for (const char* request : {kTake, kDelete}) EXPECT_THAT(Request(bo, request), IsEmpty());

  EXPECT_THAT(Request(ada, kDelete), ElementsAre("d01p09o00000001"));
  EXPECT_THAT(Request(bo, "L01p03NAM"), ElementsAre("d01p09o00000001", "l01p00"));
}

TEST_F(ServerObjects, WhatAMemberCarriesGoesHomeWhenTheSessionEnds) {
  Request(ada, kTake);
  Told(bo);
  community->Disconnect(kAda);
  // Bo is offered Take again, unlike after a drop, when the chair stays Ada's.
  EXPECT_THAT(Told(bo), ElementsAre(HasSubstr("04aTAK04Take")));
}

TEST_F(ServerObjects, LongListsAreCutIntoWholeMessages) {
  // 255 is the most that a two-digit length, ff, can express.
  const std::string value(255, 'v');
  Offer({.objects =
             std::vector<ObjectEntry>(40, {"Crate", "Plaza", "", "", {{"ONE", value}, {"TWO", value}}})});
  ada = Arrive(kAda, "Ada");
  size_t values = 0;
  for (const std::string& message : Request(ada, "L01p03NAM03ONE03TWO")) {
    // Each message has to be complete in itself, with one or two objects. The attributes of one
    // object may be spread over several messages, which is why the parts are optional.
    EXPECT_THAT(message, testing::MatchesRegex(
                             "l01p0[12](09o[0-9a-f]{8}0[12](03NAM05Crate)?(03(ONE|TWO)ffv{255})?)+"));
    values += Contains(message, value);
  }
  // 40 crates with two values each make 80, so none was left out.
  EXPECT_EQ(values, 80u);
}

}  // namespace
}  // namespace korvo::test
