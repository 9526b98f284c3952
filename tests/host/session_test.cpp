/*
 * Runs the built program against a test network that lives in this process, and follows one visit
 * from both ends: what Ada and the server see of it, and what the program writes to its trace.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "platform/os/process.h"
#include "platform/os/strings.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/eventually.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ProgramOnline, EntersTheWorldFilesPlaceMeetsItsMembersAndLogsOutAtTheEnd) {
  const FreshHome home;
  TestNetwork network;
  TestMember ada(network, "Ada", {.publicInfo = {{"fnm", "Augusta"}}});
  ASSERT_TRUE(ada.Enter());
  // The program runs by the real clock, so the server's moves only a little at each look.
  const auto happens = [&](const std::function<bool()>& condition) {
    // The network moves only when it is stepped, so a plain wait would never see the server
    // answer.
    return Eventually([&] {
      network.Step(1);
      return condition();
    });
  };

  home.Write("mvpro.ini",
             "[Public Info]\nuserName=Rover\n[Trace]\nenable=1\n[Firewall]\nminPort=0\nmaxPort=0\n");
  const std::string world = home.Write(
      "plaza.vtx", Format("server 127.0.0.1\nport %d\nsname Plaza\nscene plaza.vtx\nuseversionserver 0\n"
                          "authenticationid rover\nauthenticationpw swordfish\n",
                          network.port()));
  os::Process korvo({KORVO_BUILD_DIRECTORY "/bin/korvo", world},
                    {{"QT_QPA_PLATFORM=offscreen"}, home.path() + "output"});

  ASSERT_TRUE(happens([&] { return csGrpGetMemberCount(ada.Group("Public")) == 2; }))
      << home.Read("trace.log");
  EXPECT_THAT(ada.Others(), ElementsAre("Rover"));
  // Looked up while Rover is present; the server is asked about this address after he has gone.
  const os::Address rover = network.MemberAddress(csAvatarGetId(ada.Avatar("Rover")));
  // Ada's card has travelled through the server to the program, which goes beyond her merely being
  // listed.
  EXPECT_TRUE(happens([&] { return Contains(home.Read("trace.log"), "<fnm><Augusta>"); }));

  korvo.Signal(SIGTERM);
  EXPECT_EQ(korvo.Wait(), 0) << home.Read("output");
  // The process has already ended, but its logout may still lie unread until the network is
  // stepped again.
  EXPECT_TRUE(happens([&] { return !network.community().HasSessionAt(rover); }));
  EXPECT_THAT(home.Read("trace.log"), HasSubstr("<user=rover>"));
  // The login name may appear in the trace, the password from the world file may not.
  EXPECT_THAT(home.Read("trace.log"), Not(HasSubstr("swordfish")));
}

}  // namespace
}  // namespace korvo::test
