// The whole client in its page, logged in.

#include <gmock/gmock.h>

#include "host/page.h"
#include "platform/os/strings.h"
#include "platform/win/application.h"
#include "session/voice_output.h"
#include "session/world_view.h"
#include "tests/support/http_server.h"
#include "tests/support/session/client_fixture.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// Members are destroyed in reverse order, so the page goes first, while the network and Ada's
// session that it talks to still exist.
class OnlinePage : public testing::TestWithParam<host::Page::Kind> {
 protected:
  // Ada enters before the page loads, because her view of the group Public is what shows that the
  // client has arrived. The port is known only once the network runs, so the world file is written
  // here.
  void SetUp() override {
    ASSERT_TRUE(ada.Enter());
    home.Write("mvpro.ini", "[Public Info]\nuserName=Me\n[Firewall]\nminPort=0\nmaxPort=0\n");
    home.Write("plaza.wrl", "#VRML V2.0 utf8\n");
    page->Load(home.Write("plaza.vtx", Format("server 127.0.0.1\nport %d\nsname Plaza\nscene plaza.vtx\n"
                                              "3dscene plaza.wrl\nuseversionserver 0\n",
                                              network.port())));
    ASSERT_TRUE(PumpUntil([] { return Shell::Current() != nullptr && Shell::Current()->AreParamsRead(); }));
    // Two members are Ada and the client, so the login has reached the other side and not just the
    // page.
    ASSERT_TRUE(RunUntil([this] { return csGrpGetMemberCount(ada.Group("Public")) == 2; }));
    // Asked for now, because Ada has no avatar to look up once the client has logged out.
    me = network.MemberAddress(csAvatarGetId(ada.Avatar("Me")));
    RunFor(2s);
  }

  /** What the program does once its window has been closed. */
  void FinishLikeTheProgram() {
    // A loop that nobody has told to quit would not return, so this is checked before it runs. The
    // last second gives the network time to handle the logout.
    ASSERT_TRUE(IsQuitting());
    page.reset();
    RunMessageLoop();
    RunFor(1s);
  }

  static std::vector<bool> ProvidedToTheModel() {
    return {ChatTabs::Get() != nullptr,         ChatInvitations::Get() != nullptr,
            ListTabs::Get() != nullptr,         VoiceOutput::Get() != nullptr,
            WorldView::Get() != nullptr,        ConnectionSettingsPrompt::Get() != nullptr,
            SoftwareDownloads::Get() != nullptr};
  }

  /** Follows a link of the 3D world. The clock moves so slowly that no download runs out of time. */
  static bool LeadsTo(const std::string& link, const std::string& title) {
    // The space before the title makes it match as a whole last word: "Garden" is not satisfied by
    // a name that ends in "OldGarden".
    CKorvoObjectList& model = *CKorvoObjectList::GetObjectList();
    model.AddAnchorCheck(link, "", "", "");
    return PumpUntil([&] {
      RunFor(2ms);
      return model.GetHandleName(model.GetCurrentSceneKey()).ends_with(' ' + title);
    });
  }

  FreshHome home;
  HttpServer web;
  TestNetwork network;
  NetworkInLoop networkInLoop{network};
  TestMember ada{network, "Ada"};
  std::optional<host::Page> page{GetParam()};
  /** Where the server reaches the client in the page. */
  os::Address me;
};

TEST_P(OnlinePage, ProvidesTheModelWithEveryViewAndLogsOutWhenItsWindowIsClosed) {
  EXPECT_THAT(ProvidedToTheModel(), Each(true));
  EXPECT_THAT(ada.Others(), ElementsAre("Me"));

  CloseWindow(*page);
  FinishLikeTheProgram();

  EXPECT_THAT(ProvidedToTheModel(), Each(false));
  EXPECT_THAT(ada.Others(), IsEmpty());
  EXPECT_FALSE(network.community().HasSessionAt(me));
}

TEST_P(OnlinePage, LogsOutAlsoFromBehindABoxThatANetworkEventOpened) {
  // The close is posted, not sent, so it is handled by the loop that keeps the box open.
  OnNextDialog([this](CDialog&) { page->PostMessage(WM_CLOSE); });
  network.community().SendHubMessage(server::HubKind::kInformation, "Closing time");
  RunUntil(IsQuitting);
  FinishLikeTheProgram();
  EXPECT_FALSE(network.community().HasSessionAt(me));
}

TEST_P(OnlinePage, FollowsLinksThatNeedADownload) {
  const std::string garden = web.Serve("/garden.vtx", "scene garden.vtx\nsname Garden\n");
  // The second link leads to an HTML page, which names its world in a parameter instead of being a
  // world file.
  const std::string lobby = web.Serve("/world.htm", "<param name=world value=\"lobby Lobby\">");
  EXPECT_TRUE(LeadsTo(garden, "Garden"));
  EXPECT_TRUE(LeadsTo(lobby, "Lobby"));
  // Ada is alone again, because following the links took the client out of Plaza.
  EXPECT_THAT(ada.Others(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Page, OnlinePage,
                         testing::Values(host::Page::Kind::kDirect, host::Page::Kind::kPlugIn),
                         [](const auto& kind) {
                           return kind.param == host::Page::Kind::kDirect ? "Direct" : "PlugIn";
                         });

}  // namespace
}  // namespace korvo::test
