/*
 * Follows the connection between bridge and browser through its life: the search, refusal, the
 * first frame, a change of world, a browser that dies, and the end. The tests steer it by the
 * browser's answers and by simulated waits, and read the outcome from the recorded calls and the
 * shell's status texts. Entity ids run on across connections, so a higher id shows that a model
 * was created anew.
 */
#include "tests/browser3d/viscape/bridge_fixture.h"

namespace korvo::test {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using namespace std::string_literals;

using ViscapeConnection = BridgeTest;

// Only prepares for the box, so it must be called before the wait in which the box opens.
void ExpectBox(const char* key) {
  OnNextDialog([key](CDialog& box) {
    EXPECT_EQ(box.GetDlgItem(kMessageBoxTextId)->GetWindowText(), Settings().GetString(key));
    Click(*box.GetDlgItem(IDOK));
  });
}

TEST_F(ViscapeConnection, IsCompletedByTheFirstFrameAndHidesEverybodyAtItsEnd) {
  // The shell's own title contains the browser's name too, and must not be taken for the browser.
  shell.SetWindowText("Viscape fans - Korvo");
  Connect();
  EXPECT_THAT(browser.calls, ElementsAre("StartConnection", "EnableOnViewpointMove 1 0",
                                         "EnableOnActivateEntity 0 255", "GetWorld 0 0"));
  EXPECT_THAT(shell.statusTexts, testing::Contains("connected to 3D browser"));
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2"));
  browser.calls.clear();
  bridge->DestroyWindow();
  // Entity 1 is the default model and 2 Ada's own. Both are hidden before the connection ends.
  EXPECT_THAT(browser.calls,
              ElementsAre("SetEntityShowState 0 1", "SetEntityShowState 0 2", "EndConnection"));
}

TEST_F(ViscapeConnection, ComplainsAfter500AttemptsAndThenFindsABrowserInAnotherWindow) {
  browser.SetWindowText("");
  StartBridge();
  // Attempts come every 200 ms, so this stops one short of the 500th, and the box opens in the
  // next 200 ms.
  RunFor(499 * 200ms);
  EXPECT_THAT(shell.statusTexts, AllOf(SizeIs(4), Each("... connecting to 3D browser")));
  ExpectBox("[DialogString]noViscapeErr");
  RunFor(200ms);

  // Windows without a parent, outside the page. A refusal by one of these lets the search go on to
  // the next, whereas one by the browser in the page ends it.
  ScriptedViscape refusing(nullptr), accepting(nullptr);
  refusing.accepts = false;
  RunFor(1s);
  EXPECT_THAT(refusing.calls, SizeIs(1));
  EXPECT_THAT(accepting.calls, SizeIs(1));
  EXPECT_THAT(Trace(), HasSubstr("connection to viscape in another window established"));
}

TEST_F(ViscapeConnection, ARefusalEndsTheSearch) {
  browser.accepts = false;
  StartBridge();
  ExpectBox("[DialogString]versionViscapeErr");
  // Long enough for hundreds of further attempts, had the search gone on.
  RunFor(3min);
  EXPECT_THAT(browser.calls, SizeIs(1));
}

TEST_F(ViscapeConnection, AnotherWorldIsOpenedInThePageAndLookedForAfterAPause) {
  Connect();
  shell.documents.clear();
  model.OpenLink("http://worlds.invalid/harbour.svr Harbour");
  ASSERT_TRUE(IsTold("EndConnection"));
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://worlds.invalid/harbour.svr", "World"}));
  browser.calls.clear();
  // The bridge pauses before it looks again: nothing may come within 3 seconds, and one attempt
  // must come within 5.
  RunFor(3s);
  EXPECT_THAT(browser.calls, IsEmpty());
  RunFor(2s);
  EXPECT_THAT(browser.calls, ElementsAre("StartConnection"));
}

TEST_F(ViscapeConnection, MembersFollowTheirPlaceIntoAnotherWorld) {
  Connect();
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2"));
  shell.documents.clear();
  Settings().SetString("[Server]3dscene", "http://worlds.invalid/rebuilt.svr");
  // Sent, so the old connection has ended by the time this returns.
  bridge->SendMessage(WM_KORVO_OBJ_CHANGED, model.GetCurrentSceneKey());
  EXPECT_EQ(browser.calls.back(), "EndConnection");
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://worlds.invalid/rebuilt.svr", "World"}));
  ASSERT_TRUE(IsTold("StartConnection", 2));
  browser.Tell("OnBeforeFirstFrame");
  // Entities 1 and 2 belonged to the old world. Ada gets a new default, 3, and a new model of her
  // own, 4.
  EXPECT_TRUE(IsTold("SetEntityShowState 1 4"));
}

TEST_F(ViscapeConnection, OnlyAWholeNameOfAnotherWorldIsFollowed) {
  Connect();
  const auto links = [&] {
    return std::count_if(shell.statusTexts.begin(), shell.statusTexts.end(),
                         [](const std::string& text) { return text.starts_with("Loading..."); });
  };
  // The `s` suffix keeps the closing zero in the string. The names without it below arrive
  // unterminated, and are refused with 0.
  EXPECT_EQ(browser.Report(5, "./worlds/town.svr\0"s), 1);
  EXPECT_EQ(browser.Report(5, "\0"s), 1);
  EXPECT_EQ(browser.Report(5, "http://worlds.invalid/harbour.svr"), 0);
  EXPECT_EQ(browser.Report(5, ""), 0);
  EXPECT_EQ(links(), 0);
  browser.Report(5, "http://worlds.invalid/harbour.svr\0"s);
  EXPECT_EQ(links(), 1);
  EXPECT_TRUE(RunUntil([&] {
    return model.GetHandleName(model.GetCurrentSceneKey()) == "http://worlds.invalid/harbour.svr";
  }));
  Settle();
  // The user's place follows the browser here, so the bridge must not end the connection as it
  // does when a link is opened.
  EXPECT_EQ(browser.Count("EndConnection"), 0) << "the browser is in that world already";
}

TEST_F(ViscapeConnection, MembersComeBackAfterTheBrowserHasDiedAndStartedAgain) {
  Connect();
  browser.creates = false;
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTraced("can't create def. avatar, Viscape died probably!!!"));
  browser.creates = true;
  // A first frame without a new StartConnection makes the bridge try again. The refused attempts
  // took no ids, so Ada's own model is entity 2.
  browser.Tell("OnBeforeFirstFrame");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2"));

  EXPECT_EQ(browser.Tell("OnAfterLastFrame"), 0);
  ASSERT_TRUE(IsTold("StartConnection", 2));
  browser.Tell("OnBeforeFirstFrame");
  EXPECT_TRUE(IsTold("SetEntityShowState 1 4"));
}

TEST_F(ViscapeConnection, CanEndInsideAMessageThatTheFeederIsWaitingFor) {
  Connect();
  // Both cases strike while the bridge still waits for the answer to its CreateEntity: the first
  // creation ends the connection, and the second, after the reconnection, destroys the bridge
  // itself.
  browser.onCreate = [&](int id) {
    if (id == 1) browser.Tell("OnAfterLastFrame");
    if (id == 2) bridge.reset();
  };
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("StartConnection", 2));
  browser.Tell("OnBeforeFirstFrame");
  ASSERT_TRUE(Happens([&] { return bridge == nullptr; }));
  Settle();
  EXPECT_EQ(browser.calls.back(), "EndConnection");
}

}  // namespace
}  // namespace korvo::test
