/*
 * Sends a community raw packets as its clients would and compares, mostly byte for byte, what the
 * members are sent, to pin down how groups, their text, history, private relay and moderation
 * behave. Ask gives the answers to one packet, while Received and Heard fetch what reached a
 * member in the meantime. Fetching also counts as the arrival of reliable packets, so a test that
 * needs one lost or outstanding looks into sent instead. Resending depends on the time, which Pass
 * moves.
 */
#include "tests/server/community_fixture.h"

namespace korvo::test {
namespace {

using namespace server;
using testing::ElementsAre;
using testing::IsEmpty;

class ServerGroups : public CommunityTest {
 protected:
  // The order of these two matters, because ids come from one counter: Ada gets session 1, scene
  // 2, public group 3 and avatar 4, then Bo gets session 5 and avatar 6. The packets below have
  // these numbers written into them, and the next thing created is 7.
  const Member ada = Arrive(kAda, "Ada");
  const Member bo = Arrive(kBo, "Bo");
};

TEST_F(ServerGroups, AGroupLivesFromItsStartUntilItsLastMemberLeaves) {
  EXPECT_THAT(Ask(kAda, "10 00000004 0001 0000001f 03 'Tea' 01 '2'"),
              Are({"11 00000004 0001 00000007 00000000 0000001f 03 'Tea'"}));
  EXPECT_THAT(Received(kBo), Are({"E: 3b 00000002 00000004 00000007 0000001f 03 'Tea' 01 '2'"}));
  // Bo asks for the same name and is given group 7 instead of a new one. The number after the
  // group is how many were in it before the asker: 0 for Ada, 1 for Bo.
  EXPECT_THAT(Ask(kBo, "10 00000006 0001 0000009f 03 'Tea' 00"),
              Are({"11 00000006 0001 00000007 00000001 0000009f 03 'Tea'"}));
  EXPECT_THAT(Received(kAda), Are({"E: 38 00000000 00000007 00000000 01 00000006 00000000 00"}));

  // Tea still has 1f, the word it was started with, although Bo asked with 9f.
  EXPECT_THAT(Ask(kBo, "1c 00000006 0002 05"),
              Are({"E: 1d 00000006 0002 05 00000002 02 00000003 0000001f 00000002 06 'Public'"
                   "00000007 0000001f 00000002 03 'Tea'"}));
  EXPECT_THAT(Ask(kBo, "1c 00000006 0003 06 00000007"),
              Are({"E: 1d 00000006 0003 06 00000007 00000002 02 00000004 00000000 00000006 00000000"}));
  EXPECT_THAT(
      Ask(kBo, "1c 00000006 0004 07 00000007"),
      Are({"1d 00000006 0004 07 00000007 0000001f 00000000 00000000 00000000 00000002 00000000 00000000"
           "03 'Tea' 01 '2'"}));

  EXPECT_THAT(Ask(kAda, "1d 00000004 0002 08 00000007 00000000 00000000"),
              Are({"1e 00000004 0002 08 00000007 00000000"}));
  Ask(kBo, "1d 00000006 0005 08 00000007 00000000 00000000");
  EXPECT_THAT(Received(kAda), Are({"E: 3c 00000002 00000006 00000007"}));
  // Group 7 ended with Bo, so entering it by number is refused. The same kind of request leaves
  // with a zero word and enters with 1b. A refusal is 09, a reason and then the refused packet, of
  // which the first byte suffices here.
  EXPECT_EQ(Ask(kAda, "1d 00000004 0003 08 00000007 0000001b 00000000").at(0).substr(0, 3), Hex("09 07 1d"));
}

TEST_F(ServerGroups, AWorldsGroupStaysWhenItsStarterLeavesAtOnce) {
  Ask(kAda, "10 00000004 0001 00000057 03 'Tea' 00");
  Ask(kAda, "1d 00000004 0002 08 00000007 00000000 00000000");
  // The id still works with nobody in the group, where Tea, started with 1f, was refused. The
  // answer is looked for at the back, behind any news that Bo has not fetched.
  EXPECT_EQ(Ask(kBo, "1d 00000006 0001 08 00000007 0000001b 00000000").back(),
            Hex("1e 00000006 0001 08 00000007 0000001b"));
}

TEST_F(ServerGroups, ALineIsPassedOnOnceAndResentUntilAcknowledged) {
  EXPECT_THAT(Ask(kAda, "0d 0102 00 12 00000004 00000003 'hi' 00"), Are({"0e 0102"}));
  // The number 0102 is what marks a repeat: the packet is acknowledged again, so that the sender
  // can stop, but its new text goes nowhere.
  EXPECT_THAT(Ask(kAda, "0d 0102 00 12 00000004 00000003 'rewritten' 00"), Are({"0e 0102"}));
  Pass(2'500);
  ASSERT_EQ(sent[kBo].size(), 2u);
  EXPECT_EQ(sent[kBo][0], sent[kBo][1]);
  EXPECT_EQ(Received(kBo).at(0), "E:" + Hex("12 00000004 00000003 'hi' 00"));
  Pass(2'500);
  EXPECT_THAT(Received(kBo), IsEmpty());
}

TEST_F(ServerGroups, NewsOfADepartureWaitsUntilTheLastWordsHaveArrived) {
  Say(ada, "bye");
  sent[kBo].clear();  // lost
  Ask(kAda, "0f 00000004 0001");
  // Bo has not acknowledged the line, so the departure is held back behind it.
  EXPECT_THAT(Received(kBo), IsEmpty());
  EXPECT_THAT(Ask(kBo, "16 00000005 0001 1d 00000002 00000004 03"), IsEmpty()) << "a refusal would tell too";

  Pass(2'500);
  const Packets late = Received(kBo);
  ASSERT_EQ(late.size(), 3u);
  EXPECT_EQ(late.front(), "E:" + Hex("12 00000004 00000003 'bye' 00"));
  // Index 2 is the packet's type, after the two characters of the "E:" in front.
  EXPECT_EQ(late.back().at(2), kAvatarInfo);
}

TEST_F(ServerGroups, AMemberWhoReturnsBeforeItsCloseHasArrivedHearsALineOnce) {
  // Bo opens Plaza again as avatar 7 while avatar 6 is still in the public group, so two of its
  // members now share one address.
  Ask(kBo, "01 00000005 0001 04 11000000 05 'Plaza' 03 'Bo' 00 00 00");
  Ask(kBo, "10 00000007 0002 0000001f 06 'Public' 00");
  Say(ada, "hi");
  EXPECT_THAT(Heard(bo), ElementsAre("4:hi"));
}

TEST_F(ServerGroups, ANewcomerGetsTheLastLinesAfterTheReply) {
  // Offer starts over with a new community, so ids count from 1 again: Guide is avatar 4, Ada is
  // 5, and Cy gets session 6 and avatar 7.
  Offer({.bots = {{"Guide", "", "Hello %1"}}, .historyLines = 2});
  const Member first = Arrive(kAda, "Ada");
  // The command is not kept as history, which leaves "two" and "three" as the last two lines.
  for (const std::string& text :
       {std::string("one"), std::string("two"), Command(4, "7"), std::string("three")}) {
    Say(first, text);
  }
  Ask(kCy, "13 00000071 0001 00 01 00");
  Ask(kCy, "01 00000006 0002 04 11000000 05 'Plaza' 06 'Cy' 01 'Dr' 00 00 00");
  // History comes as type 37 under its writer's id, and the greeting after it as an ordinary line.
  // %1 became Cy alone, without the title that follows the 01 byte.
  EXPECT_THAT(
      Ask(kCy, "10 00000007 0003 0000001f 06 'Public' 00"),
      Are({"11 00000007 0003 00000003 00000001 0000001f 06 'Public'", "E: 37 00000005 00000003 'two' 00",
           "E: 37 00000005 00000003 'three' 00", "E: 12 00000004 00000003 'Hello Cy' 00"}));
}

TEST_F(ServerGroups, TheRelayKeepsPiecesInOrderAndChecksTheSender) {
  Ask(kAda, "0d 0001 02 3a 00000004 00000006 20 00000004 'first'");
  Ask(kAda, "0d 0002 02 3a 00000004 00000006 20 00000004 'second'");
  Ask(kAda, "0d 0003 00 3a 00000004 00000006 20 00000009 'forged'");
  // The second piece waits until the first is acknowledged, which fetching does on the next line.
  // The third names avatar 9 inside although avatar 4 sends it, and is dropped.
  EXPECT_EQ(sent[kBo].size(), 1u);
  EXPECT_THAT(Received(kBo), Are({"E: 3a 00000004 00000006 20 00000004 'first'",
                                  "E: 3a 00000004 00000006 20 00000004 'second'"}));
}

TEST_F(ServerGroups, WhatIsNotForTheGroupNeverReachesIt) {
  Say(ada, Command(0x1b, "d01p09o00000001"));
  Say(ada, "look" + Command(0x1f, "0"));
  Say(ada, "look" + Command(0x06, "0 http://a.invalid/"));
  // Bytes in front of the command, even a zero, must not hide it.
  Say(ada, Hex("00 01") + Command(0x1f, "0"));
  // The same commands wrapped in the private relay to Bo are stopped as well.
  Ask(kAda, "0d 0001 00 3a 00000004 00000006 12 00000004 00000003 01 1f '0' 01 00");
  Ask(kAda, "0d 0003 00 3a 00000004 00000006 12 00000004 00000003 01 06 '0 http://a.invalid/' 01 00");
  EXPECT_THAT(Ask(kAda, "0d 0002 00 12 00000004 00000003 'whispered to a bot' 00", kBotsPort),
              Are({"0e 0002"}));
  EXPECT_THAT(Received(kBo), IsEmpty());
}

TEST_F(ServerGroups, ModerationRoutesLinesToTheModeratorUnlessTheirWriterIsAStar) {
  const Member cy = Arrive(kCy, "Cy");
  const auto event = [](const char* code) { return "4:" + Command(0x1f, code); };
  ASSERT_TRUE(community->StartModeration(ada.avatar, "Public"));
  ASSERT_TRUE(community->SetStar(cy.avatar, "Public", true));
  // Event 0 goes to everybody in the group, event 2 just to the moderator and the star.
  EXPECT_THAT(Heard(ada), ElementsAre(event("0"), event("2")));
  EXPECT_THAT(Heard(bo), ElementsAre(event("0")));
  EXPECT_THAT(Heard(cy), ElementsAre(event("0"), event("2")));

  // Bo is avatar 6. Plain lines from Bo go to Ada with the 1e tag, which is added where it is
  // missing and not doubled where it is there. A command such as the wave reaches Cy too and gets
  // no tag.
  Say(bo, "may I?" + Command(0x1e, "0"));
  Say(bo, "untagged");
  Say(bo, Command(4, "wave"));
  Say(cy, "I may");
  EXPECT_THAT(Heard(ada), ElementsAre("6:may I?" + Command(0x1e, "0"), "6:untagged" + Command(0x1e, "0"),
                                      "6:" + Command(4, "wave"), "8:I may"));
  EXPECT_THAT(Heard(cy), ElementsAre("6:" + Command(4, "wave")));

  // Empties what Bo has heard so far, so that only event 1, sent when the moderator leaves,
  // remains to be compared.
  Heard(bo);
  Ask(kAda, "0f 00000004 0001");
  EXPECT_THAT(Heard(bo), ElementsAre(event("1")));
}

TEST_F(ServerGroups, TheAppointedModeratorNeedsThePassword) {
  Offer({.groups = {{.topic = "Public", .moderator = "Ada", .password = "gavel"}}});
  // Under a moderator, a member's line reaches only her, marked as one for her.
  const Member cy = Arrive(kCy, "Cy");
  const std::string line = std::to_string(cy.avatar) + ":hello";
  const Member impostor = Arrive(kBo, "Ada");
  Heard(impostor);
  Say(cy, "hello");
  // No 1e tag follows the line, so the name without the password did not make its bearer the
  // moderator.
  EXPECT_THAT(Heard(impostor), ElementsAre(line));
  // Only then is the name free again.
  AskWith(kBo, Writer().u8(15).u32(impostor.session).u16(++sequence).data());
  const Member real = Arrive(kAda, "Ada", "Plaza", "gavel");
  Heard(real);
  Say(cy, "hello");
  EXPECT_THAT(Heard(real), ElementsAre(line + Command(0x1e, "0")));
}

}  // namespace
}  // namespace korvo::test
