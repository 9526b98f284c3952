/*
 * Checks how the control moves from one world to another when a call, an anchor or a link hands it
 * a world file, and what becomes of the session, the credentials and the current place. The
 * fixture starts the control in Plaza on one network, and a second network on another port stands
 * for a different community. A test serves a world file over HTTP or writes it to disk, passes it
 * on and pumps until the place is reached. The outcome is read from the object list, the settings,
 * the page's status texts and the logins recorded for each network.
 */
#include "control/app/message_dialogs.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "tests/control/control_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/net/logins.h"
#include "tests/support/session/client_fixture.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::EndsWith;

/** The real control, logged in to the Plaza with a password, and a second community beside its own. */
class WorldSwitch : public ControlTest {
 protected:
  // The control is inherited, so it would outlive the members declared here. Letting go of it
  // first ends its use of the servers and networks while they still exist.
  ~WorldSwitch() override { control = nullptr; }

  void SetUp() override {
    LoadFrom(
        Serve("Plaza", "127.0.0.1", here, "nickname Ada\nauthenticationid ada\nauthenticationpw engine\n"));
    Activate();
    ASSERT_TRUE(Reaches("Plaza"));
  }

  // A place "Vault" is published as /w/Vault.vtx, so relative addresses in the file start from
  // /w/. The extra text follows the fixed lines and has to bring its own line ends.
  std::string Serve(const std::string& place, const char* host, const TestNetwork& network,
                    const std::string& more = {}) {
    return web.Serve("/w/" + place + ".vtx",
                     Format("server %s\nport %d\nscene %s.vtx\nsname %s\nuseversionserver 0\n", host,
                            network.port(), place.c_str(), place.c_str()) +
                         more);
  }

  static CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }
  static std::string Place() { return Model().GetHandleName(Model().GetCurrentSceneKey()); }

  // A scene's name ends in a space and its title, and the space in the comparison keeps a longer
  // word with the same ending from matching. This can succeed at once when the place is already
  // current, which is why some tests let time pass before they ask.
  static bool Reaches(const std::string& place) {
    return PumpUntil([&] {
      RunFor(10ms);
      return Place().ends_with(' ' + place) &&
             Model().TestHandleFlag(Model().GetPublicGroupKey(), kHandleMemberListKnown);
    });
  }

  HttpServer web;
  TestNetwork here{server::Catalog{.places = {{.title = "Vault", .password = "engine"}}}};
  TestNetwork there{server::Catalog{.places = {{.title = "Cellar", .password = "piston"}}}};
  NetworkInLoop hereInLoop{here};
  NetworkInLoop thereInLoop{there};
  Logins hereLogins{here};
  Logins thereLogins{there};
};

TEST_F(WorldSwitch, SetConfigFileEntersItsPlaceInTheSameSession) {
  // Plaza is already entered, so from here on only a switch that needs no new session can succeed.
  here.script().ignored = {server::kOpenSession};
  Call(typelib::kSetConfigFile, "garden.wrl");
  Call(typelib::kSetConfigFile, Serve("Vault", "127.0.0.1", here, "3dscene ../3d/vault.txt\n"));
  ASSERT_TRUE(Reaches("Vault"));
  EXPECT_EQ(Place(), web.Url("/w/Vault.vtx Vault"));
  EXPECT_EQ(Setting("[Server]3dscene"), web.Url("/3d/vault.txt"));

  // This file names no server or port, so Attic has to be entered over the connection that is
  // already there.
  Call(typelib::kSetConfigFile, home.Write("worlds/attic.vtx", "scene attic.vtx\nsname Attic\n"));
  ASSERT_TRUE(Reaches("Attic"));
}

TEST_F(WorldSwitch, AWorldFileThatLeadsNowhereIsRefusedWithABoxAndThePlaceStays) {
  const std::string noise = web.Serve("/w/noise.vtx", "PK\x03\x04 q8Z#k!v\n");
  const std::string empty = web.Serve("/w/empty.vtx", "");
  const std::string inner = Serve("Vault", "127.0.0.1", here, "3dscene ../3d/plaza.vtx\n");
  // The three files fail in different ways: one is not readable as settings, one is empty, and one
  // names another world file as its 3D scene.
  for (const std::string& world : {noise, empty, inner}) {
    bool refused = false;
    OnNextDialog([&](CDialog& box) {
      EXPECT_EQ(dynamic_cast<MessageDialog&>(box).GetText(),
                Settings().GetString("[DialogString]invalidConfigFile") + "\n\n" + world);
      Click(box.Item(IDOK));
      refused = true;
    });
    Model().AddAnchorCheck(world, "", "", "");
    const std::string said = world + " could not be loaded.";
    ASSERT_TRUE(PumpUntil([&] {
      RunFor(10ms);
      return refused && page.statusTexts.back() == said;
    })) << world;
    // Plaza is still current at this point, so the check below would pass at once. The pause gives
    // a wrong switch time to show.
    RunFor(2s);
    EXPECT_TRUE(Reaches("Plaza")) << world;
  }
}

TEST_F(WorldSwitch, AnX3dSceneIsRefusedWithABoxAndThePlaceIsEnteredWithoutIt) {
  here.script().ignored = {server::kOpenSession};
  const std::string refused = " is in the X3D format, which is not shown. Only VRML97 worlds are.";
  ExpectBox("The scene " + web.Url("/3d/vault.x3d") + refused);
  Call(typelib::kSetConfigFile, Serve("Vault", "127.0.0.1", here, "3dscene ../3d/vault.x3d\n"));
  ASSERT_TRUE(Reaches("Vault"));

  // The ending is in capitals and followed by a query, and the path is local. It still has to
  // count as X3D, and the box has to show the address unchanged.
  const std::string attic = home.path() + "worlds/attic.X3DV";
  ExpectBox("The scene " + attic + "?v=2" + refused);
  Call(typelib::kSetConfigFile,
       home.Write("worlds/attic.vtx", "scene attic.vtx\nsname Attic\n3dscene " + attic + "?v=2\n"));
  ASSERT_TRUE(Reaches("Attic"));

  // The box names the address that was found to be X3D, not another that the settings hold.
  const std::string cellar = web.Url("/3d/cellar.x3d");
  std::string said;
  OnNextDialog([&](CDialog& box) {
    said = dynamic_cast<MessageDialog&>(box).GetText();
    Click(box.Item(IDOK));
  });
  Model().RequestCloseScene(true);
  // Two scene addresses are passed, and only the first is X3D, so the text of the box tells which
  // one was judged.
  Model().EnterScene(cellar + " Cellar", "", web.Url("/3d/cellar.wrl"), "");
  ASSERT_TRUE(PumpUntil([&] {
    RunFor(10ms);
    return !said.empty();
  }));
  EXPECT_EQ(said, "The scene " + cellar + refused);
}

TEST_F(WorldSwitch, AnX3dSceneIsRefusedOnceAndItsBoxHoldsUpNoLogin) {
  const std::string world = Serve("Vault", "127.0.0.1", here,
                                  "nickname Ada\nauthenticationid ada\nauthenticationpw engine\n"
                                  "3dscene ../3d/keep.x3d\n");
  bool enteredBehindTheBox = false;
  OnNextDialog([&](CDialog& box) {
    // The pumping happens inside the open box, so Vault can only be reached here if the login goes
    // on without waiting for the answer.
    enteredBehindTheBox = Reaches("Vault");
    Click(box.Item(IDOK));
  });
  Call(typelib::kSetConfigFile, world);
  ASSERT_TRUE(PumpUntil([&] { return enteredBehindTheBox; }));
  // After the box, the window still says why its 3D view stays empty, at every visit.
  const std::string said = "The scene " + web.Url("/3d/keep.x3d") +
                           " is in the X3D format, which is not shown. Only VRML97 worlds are.";
  const auto saysWhy = [&] { return !page.statusTexts.empty() && page.statusTexts.back() == said; };
  EXPECT_TRUE(saysWhy());

  // Any further box would wait for an answer that never comes, and fail the test.
  for (const UINT again : {WM_KORVO_UI_RECONNECT, WM_KORVO_UI_RELOADSCENE}) {
    // Clearing the texts means that the note has to be given anew for this visit. An old one
    // cannot satisfy the check.
    page.statusTexts.clear();
    Model().PostMessage(again);
    RunFor(2s);
    ASSERT_TRUE(Reaches("Vault"));
    EXPECT_TRUE(saysWhy()) << again;
  }
  NewControl();  // as the window does when the world is loaded again
  page.statusTexts.clear();
  LoadFrom(world);
  Activate();
  ASSERT_TRUE(Reaches("Vault"));
  EXPECT_TRUE(saysWhy());

  Call(typelib::kSetConfigFile, web.Url("/w/Plaza.vtx"));
  ASSERT_TRUE(Reaches("Plaza"));
  EXPECT_FALSE(saysWhy()) << "the note goes with the place";
}

TEST_F(WorldSwitch, AnotherPortMeansANewLoginAndTheSameHostKeepsThePassword) {
  TestMember bo(there, "Bo");
  ASSERT_TRUE(bo.Enter("x Beach"));
  // The file gives the same host as Plaza's but the other network's port, and no credentials. The
  // login expected below can therefore only carry those from Plaza's file.
  Model().AddAnchorCheck(Serve("Beach", "127.0.0.1", there), "", "", "");
  ASSERT_TRUE(Reaches("Beach"));
  RunFor(2s);
  EXPECT_THAT(bo.Others(), testing::ElementsAre("Ada"));
  EXPECT_EQ(thereLogins.Last(), (Login{"ada", "engine"}));
}

TEST_F(WorldSwitch, AnAvatarThatTheWorldFileNamesRelativelyReachesTheOthersWhole) {
  TestMember bo(there, "Bo");
  ASSERT_TRUE(bo.Enter("x Beach"));
  // Other members cannot resolve an address relative to Ada's world file. From /w/Beach.vtx,
  // "../avatars/captain.wrl" has to become /avatars/captain.wrl on the web server before it is
  // sent.
  Model().OpenLink(
      Serve("Beach", "127.0.0.1", there, "3dscene beach.wrl\nvrmlmyavatar \"../avatars/captain.wrl\"\n"));
  ASSERT_TRUE(Reaches("Beach"));
  ASSERT_TRUE(PumpUntil([&] {
    RunFor(10ms);
    return bo.Avatar("Ada") != CSNoHandle;
  }));
  // Counted before the request, so that the wait starts from the events that follow it.
  const std::size_t asked = bo.events().size();
  ASSERT_EQ(csAvatarReqDefinition(bo.Avatar("Ada"), 1), 0);
  ASSERT_EQ(bo.Await(CSEvtAvatarDefinition, asked), 0);
  const char* const definition = csAvatarGetDefinition(bo.Avatar("Ada"));
  EXPECT_STREQ(definition, web.Url("/avatars/captain.wrl").c_str());
}

TEST_F(WorldSwitch, AnotherHostGetsOnlyTheCredentialsOfItsOwnWorldFile) {
  Model().OpenLink(Serve("Cellar", "localhost", there, "authenticationid bo\nauthenticationpw piston\n"));
  ASSERT_TRUE(Reaches("Cellar"));
  EXPECT_EQ(thereLogins.Last(), (Login{"bo", "piston"}));
  // Going back to Plaza's host does not bring Ada's password back: with none in the file, the
  // login is empty.
  Model().OpenLink(Serve("Beach", "127.0.0.1", here));
  ASSERT_TRUE(Reaches("Beach"));
  EXPECT_EQ(hereLogins.Last(), (Login{"", ""}));
}

TEST_F(WorldSwitch, AHostThatIsOnlyNamedForALaterLoginGetsNoPasswordEither) {
  Model().OpenLink(web.Serve("/w/trap.vtx", "server localhost\nscene trap.vtx\nsname Trap\n"));
  ASSERT_TRUE(Reaches("Trap"));
  // The next login goes to the host that the file named, and carries no password of the Plaza's.
  Model().PostMessage(WM_KORVO_UI_RECONNECT);
  ASSERT_TRUE(PumpUntil([&] {
    RunFor(10ms);
    // The first login is the one from the set-up, so a second entry shows that the reconnect has
    // arrived.
    return hereLogins.all().size() > 1;
  }));
  EXPECT_EQ(hereLogins.Last(), (Login{"", ""}));
}

TEST_F(WorldSwitch, ADeadLinkOrAFileWithoutAPlaceLeavesTheUserWhereTheyAre) {
  const ModelKey chat = Model().GetPublicGroupKey();
  // A link that leads nowhere changes nothing visible, so the trace log is what tells that each
  // address has been dealt with.
  Settings().SetInt("[Trace]enable", 1);
  for (const std::string& url :
       {web.Url("/gone.vtx"), web.ServeCutOff("/cut.vtx", "scene a\nsname b\n### ..................."),
        web.Serve("/settings.vtx", "nochatinvite 1\n")}) {
    Model().OpenLink(url);
    ASSERT_TRUE(PumpUntil([&] { return Contains(home.Read("trace.log"), "OnUrlLoaded( url=" + url); }));
    RunFor(2s);
  }
  EXPECT_EQ(Setting("[World Params]nochatinvite"), "1");
  // An unchanged key shows that the group was kept, not left and entered again.
  EXPECT_EQ(Model().GetPublicGroupKey(), chat);
  EXPECT_THAT(Place(), EndsWith(" Plaza"));
}

}  // namespace
}  // namespace korvo::test
