/*
 * Follows members from the network to the browser: which model stands for them, where it is
 * placed, when it is shown or hidden, and what comes back as clicks, viewpoints and triggers. With
 * the usual settings the first member's default model is entity 1 and its own is entity 2.
 * Positions in records are world units times 10000, and a member at height 0 is placed at 200.
 */
#include "tests/browser3d/viscape/bridge_fixture.h"

namespace korvo::test {
namespace {

using namespace testing;
using namespace std::chrono_literals;

class ViscapeMembers : public BridgeTest {
 protected:
  bool IsPlaced(const std::string& record) {
    // Looks at the newest record only, so a place that was passed on the way doesn't count later.
    return Happens([&] { return !placed.empty() && placed.back() == record; });
  }

  // Creates the entry for kind 2. A map's references stay valid when other kinds are added.
  std::vector<std::string>& placed = browser.records[2];
};

TEST_F(ViscapeMembers, TheDefaultModelStandsInUntilTheOwnHasLoaded) {
  // Models now finish loading only when the test says so.
  browser.onCreate = [](int) {};
  Connect();
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("CreateEntity", 2));
  EXPECT_THAT(browser.models, ElementsAre("file://" + home.path() + "default.svc", kModel));
  // The first number is the result, 0 for success, and the second the entity.
  browser.Tell("OnCreateEntityComplete", 0, 1);
  ASSERT_TRUE(IsPlaced(Bytes(1, 15000, 200, -22500, 0, 0.F, 0)));
  browser.Tell("OnCreateEntityComplete", 0, 2);
  ASSERT_TRUE(IsPlaced(Bytes(2, 15000, 200, -22500, 0, 0.F, 0)));
  // The default is hidden before the own model appears, so Ada is not seen twice.
  EXPECT_THAT(std::vector(browser.calls.end() - 3, browser.calls.end()),
              ElementsAre("SetEntityShowState 1 1", "SetEntityShowState 0 1", "SetEntityShowState 1 2"));
}

TEST_F(ViscapeMembers, ALongMoveTakesFivePassesAndAShortOneASingle) {
  // Without a default model Ada's own is entity 1.
  Settings().SetString("[MultiUser]avatarViscapeDefault", "NONE");
  Connect();
  const auto ada = Arrive("Ada");
  const auto at = [](int x) { return Bytes(1, x, 200, -22500, 0, 0.F, 0); };
  ASSERT_TRUE(IsPlaced(at(15000)));
  Settle();
  placed.clear();
  ada->MoveTo(11.5F, 0, -2.25F);
  ASSERT_TRUE(IsPlaced(at(115000)));
  ada->MoveTo(11.75F, 0, -2.25F);
  ASSERT_TRUE(IsPlaced(at(117500)));
  // The start may be recorded again before the move arrives. What remains is the way from 15000 to
  // 115000 in five steps of 20000, then the short move of 2500 in one.
  std::erase(placed, at(15000));
  EXPECT_THAT(placed, ElementsAre(at(35000), at(55000), at(75000), at(95000), at(115000), at(117500)));
}

TEST_F(ViscapeMembers, IgnoringHidesAndTheModelsOfThoseWhoLeftAreUsedAgain) {
  Connect();
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2"));
  model.SendMessage(WM_KORVO_UI_IGNORE, Avatar("Ada"));
  ASSERT_TRUE(IsTold("SetEntityShowState 0 2"));
  // The same message again lifts the ignoring.
  model.SendMessage(WM_KORVO_UI_IGNORE, Avatar("Ada"));
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2", 2));
  ada->LogOut();
  ASSERT_TRUE(IsTold("SetEntityShowState 0 2", 2));

  const auto bo = Arrive("Bo");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2", 3));
  const auto cy = Arrive("Cy", "http://models.invalid/cy.svc");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 3"));
  // Bo has the same URL as Ada and takes over her entity 2, and the default is used again as well,
  // so Cy's own model is only the third that was created.
  EXPECT_THAT(browser.models, ElementsAre(EndsWith("default.svc"), kModel, EndsWith("cy.svc")));
  browser.Tell("OnActivateEntity", 0, 2);
  Pump();
  EXPECT_THAT(lists.calls, testing::Contains("SelectHandle 0 Bo"));
}

TEST_F(ViscapeMembers, BeamingPutsTheUserThreeUnitsInFrontOfAMember) {
  Connect();
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsPlaced(Bytes(2, 15000, 200, -22500, 0, 0.F, 0)));
  model.SendMessage(WM_KORVO_UI_LOCATE, Avatar("Ada"));
  ASSERT_TRUE(Happens([&] { return !browser.records[4].empty(); }));
  // Ada stands at z = -2.25, and three units on is 0.75, or 7500. The heading of 180 turns the
  // user to face her.
  EXPECT_THAT(browser.records[4], ElementsAre(Bytes(15000, 200, 7500, 0, 180.F, 0)));
  Settle();
  EXPECT_THAT(ada->PositionOf("Me"), Optional(ElementsAre(1.5F, 0, 0.75F)));
}

TEST_F(ViscapeMembers, ABeamWaitsForAModelAndOneThatFailsLeavesTheDefault) {
  browser.onCreate = [](int) {};
  Connect();
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("CreateEntity", 2));
  model.SendMessage(WM_KORVO_UI_LOCATE, Avatar("Ada"));
  RunFor(2s);
  // The user is placed once although neither model has loaded, and a second time after the default
  // has.
  EXPECT_THAT(browser.records[4], SizeIs(1));
  EXPECT_THAT(placed, IsEmpty());

  browser.Tell("OnCreateEntityComplete", 0, 1);
  // A result of 1 reports that Ada's own model failed, so the default is shown and must never be
  // hidden.
  browser.Tell("OnCreateEntityComplete", 1, 2);
  ASSERT_TRUE(IsTold("SetEntityShowState 1 1"));
  RunFor(2s);
  EXPECT_THAT(browser.records[4], SizeIs(2));
  EXPECT_TRUE(IsPlaced(Bytes(1, 15000, 200, -22500, 0, 0.F, 0)));
  EXPECT_THAT(browser.calls, Not(testing::Contains(StartsWith("SetEntityShowState 0"))));
}

TEST_F(ViscapeMembers, OnlyThoseInsideTheHorizonAreShown) {
  Settings().SetInt("[MultiUser]avatarHorizonCount", 1);
  Connect();
  const auto ada = Arrive("Ada");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2"));
  const auto bo = AddMember("Bo", {.definition = kModel});
  // The user is at (0, 1.75, 1), one unit from Bo and about four from Ada. With room for one, Bo
  // displaces her until he leaves.
  bo->MoveTo(0, 1.75F, 2);
  ASSERT_TRUE(IsTold("SetEntityShowState 0 2") && IsTold("SetEntityShowState 1 3"));
  bo->LogOut();
  EXPECT_TRUE(IsTold("SetEntityShowState 1 2", 2));
}

TEST_F(ViscapeMembers, TheUsersViewpointReachesTheOthersUnlessItsRecordIsUnsound) {
  Connect();
  const auto ada = Arrive("Ada");
  EXPECT_EQ(browser.Report(1, Bytes(20000, 17500, -40000, 7, 90.F)), 1);
  // One byte short of the 20 that a viewpoint needs. This record and the one whose heading is not
  // a number are refused, so the first position stands.
  EXPECT_EQ(browser.Report(1, Bytes(1, 1, 1, 0, 90.F).substr(0, 19)), 0);
  EXPECT_EQ(browser.Report(1, Bytes(1, 1, 1, 0, std::numeric_limits<float>::quiet_NaN())), 0);
  Settle();
  EXPECT_THAT(ada->PositionOf("Me"), Optional(ElementsAre(2, 1.75F, -4)));
}

TEST_F(ViscapeMembers, TriggersCrossBothWaysAndThoseOfChatGroupsStayHere) {
  Connect();
  const auto ada = Arrive("Ada");
  // Held to the end of the test, so that the bridge can still look up the names.
  const GlobalAtom door("door"), lobby("chatgroup_Lobby");
  const auto entry = [](const std::string& text) { return ChatCommand("", CHATCMD_GESTURE, text); };
  browser.Report(6, Bytes(-3, door.get()));
  // A trigger is an int value and the atom of its name. A record without the atom is passed on as
  // name 0 and value 0, and one with an unknown atom as name 0 with its value.
  browser.Report(6, Bytes(9));
  browser.Report(6, Bytes(5, ATOM{999}));
  // A name that begins with "chatgroup_" opens that group's chat for a value other than 0 and
  // closes it for 0. Ada hears of neither.
  browser.Report(6, Bytes(21, lobby.get()));
  Settle();
  EXPECT_THAT(ada->Heard(),
              ElementsAre(entry("door\r\n8\r\n-3"), entry("0\r\n8\r\n0"), entry("0\r\n8\r\n5")));
  EXPECT_TRUE(model.HasChatWindow(Group("Lobby")));
  browser.Report(6, Bytes(0, lobby.get()));
  Settle();
  EXPECT_FALSE(model.HasChatWindow(Group("Lobby")));

  // Only the last text has both the 8 and a value, so it alone becomes a trigger.
  for (const char* text : {"bell\r3\r1", "bell\r8", "bell\r8\r", "bell\r8\r7"}) ada->Say(entry(text));
  ASSERT_TRUE(IsTold("bell=7"));
  EXPECT_THAT(browser.calls, testing::Contains(HasSubstr("=")).Times(1));
}

}  // namespace
}  // namespace korvo::test
