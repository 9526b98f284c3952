/*
 * Holds one conversation with servers that differ in their version or redirect some types of
 * packet, then checks the version notice and the arrival in a crowded scene. The script of the
 * test network decides how the server behaves, and it is set before the members log in. Settling
 * between the steps lets each one take effect before the next.
 */
#include <gmock/gmock.h>

#include "platform/os/random.h"
#include "tests/support/environment.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// The name becomes part of the test's name, where GoogleTest wants letters, digits or underscores
// and no two alike.
struct ServerKind {
  const char* name;
  uint32_t version;
  // Left empty by the cases that differ only in version; the last three cases keep version 113 and
  // fill it in.
  std::set<server::PacketType> redirected = {};
};

class WithAnyServer : public testing::TestWithParam<ServerKind> {};

TEST_P(WithAnyServer, MembersSeeAndHearEachOther) {
  TestNetwork network;
  network.script().version = GetParam().version;
  network.script().redirected = GetParam().redirected;
  TestMember ada(network, "Ada"), bo(network, "Bo");
  ASSERT_TRUE(ada.Enter() && bo.Enter());
  network.Settle();
  ada.MoveTo(-100.25f, 1.5f, 90);
  bo.MoveTo(-0.5f, 0, 2);
  network.Settle();
  // These coordinates can be held exactly in a float, so they are compared without a tolerance.
  EXPECT_EQ(bo.PositionOf("Ada"), (std::array{-100.25f, 1.5f, 90.f}));
  EXPECT_EQ(ada.PositionOf("Bo"), (std::array{-0.5f, 0.f, 2.f}));

  ASSERT_TRUE(ada.Say("aloud"));
  // Without this pause the whisper could overtake the public line, and the order expected below
  // would be left to chance.
  network.Settle();
  ASSERT_TRUE(ada.Whisper("Bo", "softly"));
  network.Settle();
  EXPECT_THAT(bo.lines(),
              ElementsAre(FieldsAre("Public", "Ada", "aloud", CSGrpDataFromOther),
                          FieldsAre("Public", "Ada", "softly", CSGrpDataFromOther | CSGrpDataWhisper)));

  network.RunFor(200'000);
  EXPECT_THAT(bo.Others(), ElementsAre("Ada")) << "the keep-alives hold both sessions";
  ada.LogOut();
  network.Settle();
  EXPECT_THAT(bo.Others(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(
    Conversation, WithAnyServer,
    testing::Values(ServerKind{"Version106", 106}, ServerKind{"Version108", 108},
                    ServerKind{"Version109", 109}, ServerKind{"Version111", 111},
                    ServerKind{"Version112", 112}, ServerKind{"Version113", 113},
                    ServerKind{"SceneElsewhere", 113, {server::kOpenScene}},
                    ServerKind{"GroupsElsewhere", 113, {server::kGroupStart}},
                    ServerKind{"StreamsElsewhere", 113, {server::kPosition, server::kSceneAlive}}),
    [](const auto& test) { return test.param.name; });

TEST(Conversation, TheVersionServersAnswerBecomesAHubMessage) {
  // The port is fixed, so each run takes a loopback address of its own.
  const os::Address versionServer{os::kLoopbackHost + 1 + os::RandomBelow(1 << 23),
                                  server::kVersionServerPort};
  const ScopedVariable setting("KORVO_VERSION_SERVER", os::HostText(versionServer.host));
  TestNetwork network(server::Options{
      .catalog = {.versionNotice = "Time to upgrade", .versionNoticeKind = server::HubKind::kWarning},
      .versionAddress = versionServer});
  for (const Transport transport : {Transport::kUdp, Transport::kDirectTcp}) {
    TestMember ada(network, "Ada", {.transport = transport});
    std::string notice;
    // Await returns only the value of the event, which is the kind of notice, so the text is
    // fetched from the session while the event is being handled.
    ada.onEvent = [&](const TestMember::Event& event) {
      if (event.code == CSEvtSessionHubMessage) notice = csSessionGetHubMessage(ada.session());
    };
    csSetUseVersionServer(1);
    ASSERT_EQ(ada.LogIn(), 0);
    EXPECT_EQ(ada.Await(CSEvtSessionHubMessage, 0), CSHubWarning);
    EXPECT_EQ(notice, "Time to upgrade");
  }
}

TEST(Conversation, ANewcomerLearnsOfTwoThousandMembersAndHearsTheLastLines) {
  TestNetwork network;
  TestMember ada(network, "Ada"), bo(network, "Bo");
  ASSERT_TRUE(ada.Enter());
  ada.Say("before you came");
  // Numbers 2 to 1,999 make 1,998 guests. With Ada and Bo that is 2,000 members, of whom each sees
  // 1,999 others.
  for (int i = 2; i < 2'000; ++i) network.community().AddBot({"Guest " + std::to_string(i), "Plaza"});
  network.Settle();
  ASSERT_TRUE(bo.Enter());
  network.Settle();

  // Ada was there as the guests came and Bo finds them all on entering, yet both must end with the
  // same counts.
  for (const TestMember* member : {&ada, &bo}) {
    EXPECT_EQ(member->Count(CSEvtAvatarNew), 1'999u);
    EXPECT_EQ(csGrpGetMemberCount(member->Group("Public")), 2'000);
  }
  // Bo was not there when this was said, and the alternate flag tells such a replayed line from a
  // live one.
  EXPECT_THAT(bo.lines(), ElementsAre(FieldsAre("Public", "Ada", "before you came",
                                                CSGrpDataFromOther | CSGrpDataAlternate)));
}

}  // namespace
}  // namespace korvo::test
