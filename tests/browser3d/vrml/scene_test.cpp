/*
 * Checks the bridge between chat and 3D browser through its life: connecting, loading worlds,
 * changing places, reporting the user's steps and following links. Many tests open the browser,
 * start the bridge and log in by hand, because that order is what they examine; the others use
 * Enter. Worlds come from a local test server, and message boxes are answered by handlers that
 * must be set before the box appears.
 */
#include "tests/browser3d/vrml/world_fixture.h"

namespace korvo::test {
namespace {

class Scenes3d : public WorldTest {
 protected:
  // Returns when the chat of the new place is there. The world loads on its own, so tests that
  // need it wait with AwaitWorld as well.
  void GoTo(const std::string& name, const std::string& world) {
    model.RequestCloseScene(false);
    model.EnterScene("http://worlds.invalid/" + name + ".vtx", name, world, "");
    EXPECT_TRUE(AwaitPublicChat());
  }
  bool AwaitWorld(std::string_view file) {
    return Await([&] { return browser().GetWorldUrl().ends_with(file); });
  }
  // Answers one box per call and keeps its text; a test that expects two boxes calls it twice
  // beforehand.
  void CloseNextBox() {
    OnNextDialog([this](CDialog& box) {
      boxes.push_back(box.GetDlgItem(kMessageBoxTextId)->GetWindowText());
      Click(*box.GetDlgItem(IDOK));
    });
  }

  Texts boxes;
};

TEST_F(Scenes3d, TheBridgeWaitsForALateBrowserAndLoadsAtTheFirstScene) {
  StartBridge();
  EXPECT_FALSE(bridge->PlayBrowserSound("none.wav"));
  EXPECT_FALSE(bridge->GetBrowserObject(mv3d::kSoundObject));
  // The bridge goes on trying while there is no browser, but the status line is written just once.
  RunFor(2500ms);
  EXPECT_THAT(shell.statusTexts, ElementsAre("... connecting to 3D browser"));

  OpenBrowser();
  Settle();
  EXPECT_TRUE(bridge->GetBrowserObject(mv3d::kSoundObject));
  // Set after the bridge has connected and before the login, so the address is read when the first
  // scene arrives. The part after # selects the viewpoint.
  Settings().SetString("[Server]3dscene", ServeWorld("/plaza.wrl", "DEF Roof Viewpoint {}") + "#Roof");
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(AwaitWorld("plaza.wrl"));
  EXPECT_EQ(browser().GetViewpoint(), "Roof");
  Meet("Ada", "");
}

TEST_F(Scenes3d, TheBridgeGivesUpOnAMissingBrowserWithOneMessage) {
  CloseNextBox();
  StartBridge();
  // Long enough for the bridge to give up. A browser that opens afterwards is no longer picked up,
  // as the sound that is not played shows.
  RunFor(110s);
  EXPECT_THAT(boxes, ElementsAre(Settings().GetString("[DialogString]noMV3DErr")));
  OpenBrowser();
  Settle();
  EXPECT_FALSE(bridge->PlayBrowserSound("none.wav"));
}

TEST_F(Scenes3d, AMissingWorldGivesWayToTheDefaultWhereNobodyAppears) {
  const std::string url = web.Url("/none.wrl");
  Settings().SetString("[Server]3dscene", url);
  CloseNextBox();
  OpenBrowser();
  StartBridge();
  ASSERT_TRUE(AwaitWorld("veltrexMV3d.wrl"));
  EXPECT_THAT(boxes, ElementsAre("Couldn't load VRML world. " + url));

  const auto ada = AddMember("Ada");
  ASSERT_TRUE(LogIn());
  // In the default world the user's position is not reported, so Ada knows of none. The next place
  // with a world of its own loads as usual.
  EXPECT_FALSE(ada->PositionOf("Me"));

  GoTo("Garden", ServeWorld("/garden.wrl"));
  EXPECT_TRUE(AwaitWorld("garden.wrl"));
}

TEST_F(Scenes3d, AMissingDefaultWorldEndsTheAttempts) {
  Settings().SetString("[Server]3dscene", web.Url("/none.wrl"));
  Settings().SetString("[MultiUser]avatarVrmlSceneDefault", web.Url("/neither.wrl"));
  CloseNextBox();
  CloseNextBox();
  OpenBrowser();
  StartBridge();
  ASSERT_TRUE(Await([this] { return boxes.size() == 2; }));
  Settle();
  EXPECT_EQ(boxes[1], "Couldn't load default VRML world. " + web.Url("/neither.wrl"));
  // One request for each of the two addresses: neither is tried again after the second box.
  EXPECT_THAT(web.Requests(), SizeIs(2));
}

TEST_F(Scenes3d, ARefusedWorldSaysWhereAndWhyInItsBoxAndTheTrace) {
  StartTracing();
  const std::string world = Serve("/plaza.wrl", "Group { children [\n  Shape {}\n"),
                    fallback = web.Serve("/page.wrl", "<html>");
  Settings().SetString("[Server]3dscene", world);
  Settings().SetString("[MultiUser]avatarVrmlSceneDefault", fallback);
  CloseNextBox();
  CloseNextBox();
  OpenBrowser();
  StartBridge();
  ASSERT_TRUE(Await([this] { return boxes.size() == 2; }));
  const std::string why = "Line 4: The file ends before what is open there is closed.";
  EXPECT_THAT(boxes,
              ElementsAre("Couldn't load VRML world. " + world + "\n\n" + why,
                          "Couldn't load default VRML world. " + fallback +
                              "\n\nIt is not a VRML97 file: it does not begin with \"#VRML V2.0 utf8\"."));
  EXPECT_THAT(Trace(), HasSubstr("VRML: " + world + " refused: " + why + "\n"));
}

TEST_F(Scenes3d, AnotherPlaceBringsItsWorldAndMembersAndNothingOfTheLast) {
  Enter();
  const auto ada = Meet("Ada", "");
  // Bo is already in the Garden and must not show in the Plaza; after the change he is the one
  // avatar left.
  const auto bo = AddMember("Bo", {}, "http://worlds.invalid/Garden.vtx Garden");
  bo->MoveTo(2, 1.75, 2);
  // Both places know an event named "gate". The value sent here belongs to the Plaza, and the
  // Garden's node must keep its FALSE.
  ada->Say(ChatCommand("", CHATCMD_GESTURE, "gate\r1\rTRUE"));
  model.SetTyping(true);
  Settle();

  const std::string garden =
      ServeWorld("/garden.wrl", R"(DEF Gate Event { name "gate" } DEF Pond Viewpoint {})", "events USE Gate");
  GoTo("Garden", garden);
  ASSERT_TRUE(AwaitWorld("garden.wrl"));
  Settle();
  ASSERT_THAT(Avatars(), SizeIs(1));
  EXPECT_THAT(Get<Vec3>(Find(Avatars(), "Transform"), "translation"), IsAt(2, 1.75, 2));
  EXPECT_TRUE(Find(Avatars(), "Shape")) << "the default avatar outlives a world";
  EXPECT_FALSE(Get<bool>(Node("Gate"), "boolFromServer"));

  const NodePtr zone = Zone();
  // The address differs from the last one just after the #, so the world stays and the viewpoint
  // changes. The members are still exchanged: Bo is not in the Pond.
  GoTo("Pond", garden + "#Pond");
  EXPECT_EQ(Zone(), zone) << "the same world is kept";
  EXPECT_EQ(browser().GetViewpoint(), "Pond");
  EXPECT_THAT(Avatars(), IsEmpty());
}

TEST_F(Scenes3d, APlaceWithoutA3dViewTakesTheLastWorldAway) {
  Enter();
  ASSERT_TRUE(AwaitWorld("plaza.wrl"));
  // As the view pane does for a place that it shows no world of.
  shell.onSet3dMode = [this](Mode3d mode) {
    // The mode can be announced again after the bridge is gone, hence the check before it is used.
    if ((mode != Mode3d::kNone && mode != Mode3d::kX3d) || !bridge) return;
    bridge->DestroyWindow();
    bridge.reset();
  };
  GoTo("Vault", web.Url("/3d/vault.x3d"));
  EXPECT_EQ(browser().GetWorldUrl(), "");
  EXPECT_EQ(Zone(), nullptr);
  // Gives a delayed load the time to show itself.
  RunFor(1s);
  EXPECT_EQ(browser().GetWorldUrl(), "") << "nor is anything loaded instead";
}

TEST_F(Scenes3d, WalkingIsReportedAtMostEvery300Milliseconds) {
  Enter();
  const auto ada = Meet("Ada", "");
  Settle();
  std::vector<os::Ticks> reports;
  WorldPose last;
  browser().SetMotion({.right = 1});
  // 200 steps of 10 ms make 2 seconds, and 2000 / 300 is about 6.7, so 5 to 7 reports are right.
  // The first step is left out because it compares with an empty pose.
  for (int step = 0; step < 200; ++step) {
    RunFor(10ms);
    WorldPose pose;
    model.GetAvatarPosition(model.GetOwnAvatarKey(), pose);
    if (std::exchange(last, pose) != pose && step > 0) reports.push_back(os::NowTicks());
  }
  browser().SetMotion({});
  EXPECT_THAT(reports, SizeIs(::testing::AllOf(::testing::Ge(5), ::testing::Le(7))));
  Settle();
  EXPECT_GT(ada->PositionOf("Me").value().at(0), 1);
}

TEST_F(Scenes3d, TheAvatarLibraryShowsNobody) {
  Enter();
  const auto ada = Meet("Ada", "");
  // From here on the user is choosing an avatar. The repeated scene clears the others away, and
  // Ada's later move must not bring her back.
  model.SetAvatarChanged(true);
  model.NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, model.GetCurrentSceneKey(), kSent);
  ada->MoveTo(1, 1.75, 1);
  Settle();
  EXPECT_THAT(Avatars(), IsEmpty());
}

TEST_F(Scenes3d, TheChatGoesOnWhenTheBrowserClosesFirst) {
  Enter();
  const auto ada = Meet("Ada", "");
  // The browser goes while the bridge still exists. Moves and chat that arrive afterwards must
  // pass through without it, and sounds are refused.
  view.DestroyWindow();
  ada->MoveTo(1, 1.75, 1);
  ada->Say("still there?");
  Settle();
  EXPECT_EQ(tabs.TakeLines().back(), "Ada: still there?");
  EXPECT_FALSE(bridge->PlayBrowserSound("none.wav"));
}

TEST_F(Scenes3d, AnAnchorIsDescribedAndFollowedFromTheWorldsFolder) {
  // The world lies in /worlds/, so the relative link must lead there with its query intact, the
  // colon in it not taken for a scheme. Of the two targets the last counts, without its blanks.
  // The box is 9 high because the view passes at 1.75, above a default box that ends at 1.
  const std::string page = web.Serve("/worlds/help.html", "<html>Help</html>");
  Enter(R"(Anchor { url "help.html?at=12:30" description "Read me" parameter ["target=x" "target = _blank "]
                    children Shape { geometry Box { size 2 9 2 } } })");
  PointAtMiddle();
  EXPECT_EQ(shell.statusTexts.back(), "Read me");
  ClickButton();
  ASSERT_TRUE(Await([this] { return !shell.documents.empty(); }));
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{page + "?at=12:30", "_blank"}));
}

TEST_F(Scenes3d, AScriptOfTheWorldOpensAPage) {
  const std::string page = web.Serve("/worlds/help.html", "<html>Help</html>");
  Enter(R"(DEF Opener Script { eventIn MFString open url "javascript:
             function open(link) { Browser.loadURL(link.slice(0, 1), link.slice(1)); }" })");
  // The script takes the first string as the address and the rest as parameters. The second call
  // has no parameters, and its address must keep its capital letter.
  Set(Node("Opener"), "open", MFString{"help.html", "target=_blank"});
  ASSERT_TRUE(Await([this] { return shell.documents.size() == 1; }));
  EXPECT_EQ(shell.documents[0], (ShownDocument{page, "_blank"}));

  const std::string capitals = web.Serve("/worlds/News.html", "<html>News</html>");
  Set(Node("Opener"), "open", MFString{"News.html"});
  ASSERT_TRUE(Await([this] { return shell.documents.size() == 2; }));
  EXPECT_EQ(shell.documents[1].url, capitals);
}

TEST(OwnOrientation, FacesWhereTheViewerLooks) {
  // The result is the viewpoint's angle moved by half a turn and kept within one half turn either
  // way: 1.5708 - 3.1414 gives -1.5706, and -1.5708 gives 1.5708. The sign counts at the edge,
  // where 0 must become -3.1414.
  const std::pair<mv3d::Rotation, float> cases[] = {
      {{0, 1, 0, 1.5708F}, -1.5706F},
      {{0, 1, 0, -1.5708F}, 1.5708F},
      {{0, 1, 0, 0}, -3.1414F},
      {{0, 1.001F, 0, -3.14159F}, 0},  // an axis that is a little long must not give NaN
  };
  for (const auto& [viewpoint, angle] : cases)
    EXPECT_NEAR(ComputeOwnOrientation(viewpoint).angle, angle, 1e-3) << viewpoint.angle;
}

}  // namespace
}  // namespace korvo::test
