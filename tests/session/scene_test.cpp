/*
 * Drives the model through entering, reloading and leaving scenes, and checks what other members,
 * the shell and the settings file see of it. The fixture puts one place, Garden, into the server's
 * catalog, and ListedGarden turns it into a model key by asking for the scene list. Tests that
 * need a server log in first, then send a user command, wait for public chat, and compare the
 * listener's notices with the recorded shell calls. The last tests cover view kinds and typing
 * notices.
 */
#include "tests/session/model_test.h"

namespace korvo::test {
namespace {

class Scenes : public ModelTest {
 protected:
  Scenes()
      : ModelTest({.catalog = {.places = {{.title = "Garden", .url = "http://worlds.invalid/garden.wrl"}}}}) {
  }

  // Finds the key in the notices that the list request causes, so it works only after log-in. The
  // listener is local and hears nothing from before the request. Returns 0 when no "new" notice
  // ends in Garden.
  ModelKey ListedGarden() {
    RecordingListener scenes(kListenScenes);
    model.RequestSceneList();
    Settle();
    for (const RecordingListener::Notice& notice : scenes.notices) {
      if (notice.what.starts_with("new") && notice.what.ends_with("Garden")) return notice.key;
    }
    return 0;
  }
};

TEST_F(Scenes, GoingToAListedPlaceChangesMembersAndPublicChatButKeepsTheOwnAvatar) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  const auto bo = AddMember("Bo", {}, "http://worlds.invalid/garden.wrl Garden");
  const ModelKey me = model.GetOwnAvatarKey();
  const ModelKey garden = ListedGarden();
  ASSERT_NE(garden, 0);
  RecordingListener scenes(kListenScenes);

  // Asking for the scene that is already current must leave the colours alone.
  Ask(WM_KORVO_UI_GOTOSCENE, model.GetCurrentSceneKey());
  EXPECT_THAT(shell.colorResets, IsEmpty());
  Ask(WM_KORVO_UI_GOTOSCENE, garden);
  ASSERT_TRUE(AwaitPublicChat());

  EXPECT_EQ(model.GetCurrentSceneKey(), garden);
  // Both places' counts changed, so a fresh list may follow.
  EXPECT_THAT(scenes.Take(),
              testing::IsSupersetOf({std::string("changed http://worlds.invalid/garden.wrl Garden"),
                                     std::string("changed ") + TestMember::kScene}));
  EXPECT_EQ(model.GetOwnAvatarKey(), me);
  // Ada stayed in the old scene, so her avatar goes; Bo was waiting in the garden, so his appears.
  EXPECT_EQ(Avatar("Ada"), 0);
  EXPECT_NE(Avatar("Bo"), 0);
  EXPECT_THAT(ada->Others(), IsEmpty());
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
  EXPECT_EQ(shell.modes.back(), Mode3d::kVrml);
}

TEST_F(Scenes, AFullPlaceIsNotEntered) {
  Settings().SetInt("[MultiUser]maxSceneUsers", 1);
  ASSERT_TRUE(LogIn());
  // Bo alone fills the garden, because the limit above is one user.
  const auto bo = AddMember("Bo", {}, "garden.wrl Garden");
  // Posting returns at once, so the test itself can wait for the error box.
  model.PostMessage(WM_KORVO_UI_GOTOSCENE, ListedGarden());
  EXPECT_EQ(AwaitBox(), Text("[ErrorMessages]csError030"));
  EXPECT_NE(model.GetPublicGroupKey(), 0);
}

TEST_F(Scenes, AnOlderServerIsAskedForItsSceneListOnEntry) {
  // One below the version constant, and set before log-in so that the session starts with it.
  network.script().version = server::kSinceTotals - 1;
  RecordingListener scenes(kListenScenes);
  ASSERT_TRUE(LogIn());
  EXPECT_FALSE(model.HasSceneListInfo());
  EXPECT_THAT(scenes.Take(),
              testing::IsSupersetOf({std::string("new http://worlds.invalid/garden.wrl Garden"),
                                     std::string("listed ") + TestMember::kScene}));
}

TEST_F(Scenes, ReloadingPublishesTheNewNicknameAndAReconnectReturnsToTheSamePlace) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  Settings().SetString("[Public Info]userName", "Myself");
  Ask(WM_KORVO_UI_RELOADSCENE);
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_THAT(ada->Others(), ElementsAre("Myself"));

  Ask(WM_KORVO_UI_RECONNECT);
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_EQ(model.GetHandleName(model.GetCurrentSceneKey()), TestMember::kScene);
}

TEST_F(Scenes, APlaceWithAFramesetIsEnteredByLoadingThatPage) {
  // Only the first word of each URL is kept: "hall.vtx old" with the title Hall is saved as
  // "hall.vtx Hall", and "hall.wrl junk" as "hall.wrl".
  EXPECT_TRUE(model.EnterScene("hall.vtx old", "Hall", "hall.wrl junk", "http://worlds.invalid/frames.html"));
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://worlds.invalid/frames.html", "_top"}));
  EXPECT_THAT(shell.modes, IsEmpty());
  for (const char* line : {"lastserver=127.0.0.1", "lastscene=hall.vtx Hall", "last3dscene=hall.wrl",
                           "lastsname=Hall", "uselastscene=1"}) {
    EXPECT_THAT(home.Read("mvpro.ini"), HasSubstr(line));
  }
}

TEST_F(Scenes, TheUrlDecidesTheKindOfView) {
  // Case, a trailing ".gz", a query and a fragment do not count, and the last extension wins, so
  // "a.x3d.wrl" is VRML. A second word that is a world file beats the first, as in "a.svr b.wrl".
  // A bare ".svr" has no name before it and gives no view.
  const std::pair<const char*, Mode3d> cases[] = {
      {"a.wrl.gz Title", Mode3d::kVrml},  {"a.svr", Mode3d::kViscape},
      {"a.svr b.wrl", Mode3d::kVrml},     {".svr", Mode3d::kNone},
      {"Lobby", Mode3d::kNone},           {nullptr, Mode3d::kNone},
      {"a.X3DV?v=2 Title", Mode3d::kX3d}, {"a.x3d.gz#top", Mode3d::kX3d},
      {"a.x3d.wrl", Mode3d::kVrml},       {"x3d.html", Mode3d::kNone},
  };
  for (const auto& [url, mode] : cases) EXPECT_EQ(model.GetBrowserType(url), mode) << (url ? url : "null");
}

TEST_F(Scenes, TypingIsAnnouncedOnlyWhenItChanges) {
  ASSERT_TRUE(LogIn());
  RecordingListener scenes(kListenScenes);
  // Four calls make two changes: the first false matches the initial state and the second true
  // repeats the one before.
  for (const bool typing : {false, true, true, false}) model.SetTyping(typing);
  Pump();
  ASSERT_EQ(scenes.notices.size(), 2U);
  EXPECT_EQ(scenes.notices[0].flags, kHandleTyping);
  EXPECT_EQ(scenes.notices[1].flags, 0U);
}

}  // namespace
}  // namespace korvo::test
