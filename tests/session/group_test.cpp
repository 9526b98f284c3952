/*
 * Checks how chat groups are started, joined, moderated and left, from the user's requests through
 * the model to the tabs and the other members. Ask() stands for a request by the user, by key or
 * with 0 and a name, while a TestMember shows the same group from another client. Settings and
 * recorders must be set up before LogIn(), because the public chat is created during the login.
 * Moderation news comes from the community and must land in the window of its own group.
 */
#include "tests/session/model_test.h"

namespace korvo::test {
namespace {

using Groups = ModelTest;

TEST_F(Groups, ThePublicChatIsTitledInTheUsersLanguageAndBringsTheObjectTabs) {
  Settings().SetString("[CommonString]publicChatTitle", "Tout le monde");
  Settings().SetInt("[World Params]voicelang", 2);
  // Created before the login, since the tabs, objects and voice are announced while it runs.
  RecordingListTabs lists;
  RecordingVoice voice;
  RecordingListener objects(kListenPublicObjects);
  ASSERT_TRUE(LogIn());

  EXPECT_EQ(tabs.Window("Tout le monde").language, 2);
  EXPECT_THAT(lists.calls, ElementsAre("RefreshLogAndAvatarLists", "CreateTab 2", "CreateTab 3"));
  EXPECT_THAT(objects.Take(), ElementsAre(std::string("new ") + TestMember::kScene));
  EXPECT_TRUE(voice.active);
  EXPECT_THAT(voice.languages, ElementsAre(2));
}

// The numbered settings are read in order until one is missing: without chatgroup2, chatgroup3 is
// never reached. The entry for chatgroup1 is emptied once used, which keeps the group from being
// started a second time. Its tab opens only when the user joins.
TEST_F(Groups, ThoseOfTheWorldAreStartedOnceAndLeftUntilTheUserJoins) {
  Settings().SetString("[World Params]chatgroup1", "Deutsch");
  Settings().SetString("[World Params]chatgrouplang1", "1");
  Settings().SetString("[World Params]chatgroup3", "After a gap");
  RecordingVoice voice;
  ASSERT_TRUE(LogIn());
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
  EXPECT_EQ(Group("After a gap"), 0);
  EXPECT_EQ(Text("[World Params]chatgroup1"), "");

  Ask(WM_KORVO_UI_JOINGROUP, Group("Deutsch"));
  EXPECT_EQ(tabs.Window("Deutsch").language, 1);
  EXPECT_TRUE(model.TestHandleFlag(Group("Deutsch"), kHandleMemberListKnown));
}

TEST_F(Groups, AreStartedJoinedAndLeftByName) {
  Settings().SetInt("[Voice]language", 3);
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  ada->Join("Chess");
  Settle();

  // Ada has already started Chess, so the user joins hers and the count becomes 2. Nobody has Go,
  // so it is started, with the user's voice language "3" as its description.
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Chess");
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Go");
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public", "Chess", "Go"));
  EXPECT_EQ(csGrpGetMemberCount(ada->Group("Chess")), 2);
  EXPECT_STREQ(csGrpGetDescription(ada->Group("Go")), "3");

  // Asking again for a group already joined just brings its tab to the front.
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Chess");
  EXPECT_EQ(tabs.GetCurrentChatWindow()->title, "Chess");

  RecordingListener groups(kListenGroups);
  Ask(WM_KORVO_UI_LEAVECHAT, 0, "Chess");
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public", "Go"));
  EXPECT_EQ(csGrpGetMemberCount(ada->Group("Chess")), 1);
  EXPECT_EQ(groups.notices.back().what, "changed Chess");
  EXPECT_TRUE(groups.notices.back().flags & kHandleMemberLeft);
  // As with gestures, the flag is set only while the notice is given, so listeners have to read it
  // there.
  EXPECT_FALSE(model.TestHandleFlag(Group("Chess"), kHandleMemberLeft));
}

TEST_F(Groups, AGroupJoinedLaterShowsWhatWasSaidThereAsHistory) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  ada->Join("Chess");
  // All three lines are said before the user joins, so they can only reach her as history. The
  // check ignores their order and any other lines in the tab.
  for (const char* text : {"one", "two", "three"}) ada->Say(text, "Chess");
  Settle();

  Ask(WM_KORVO_UI_JOINGROUP, Group("Chess"));
  EXPECT_THAT(tabs.TakeLines("Chess"),
              testing::IsSupersetOf({"Ada(history): one", "Ada(history): two", "Ada(history): three"}));
}

TEST_F(Groups, AJoinThatCannotBeMadeIsNeverTakenForALostServer) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  ada->Join("Chess");
  Settle();
  // Compared at the end: the same pointer means that none of the failures made the client drop its
  // session and log in anew.
  const CcsSession* session = uiCtrl.GetSession();

  // Removes the window but not the membership, so the join that follows must not end in an error
  // box.
  tabs.RemoveChatWindow(model.GetPublicGroupKey());
  Ask(WM_KORVO_UI_JOINGROUP, model.GetPublicGroupKey());
  EXPECT_THAT(shell.boxTexts, IsEmpty()) << "the user is a member already";

  // The join is asked for without waiting for the description, and fails with -121. The user gets
  // a box and stays connected.
  model.RequestGroupDescription(Group("Chess"), true);
  model.RequestGroupJoin(Group("Chess"), true);
  EXPECT_EQ(AwaitBox(), "Network error while trying to join a group.\n(Error Code = -121)");

  model.RequestCloseScene(false);
  // Posted rather than asked, so that AwaitBox() can wait for the message box that the failure
  // brings up.
  model.PostMessage(WM_KORVO_UI_JOINGROUP, 0, "Go");
  EXPECT_EQ(AwaitBox(), "Network error while trying to start a group.\n(Error Code = -106)");
  Settle();
  EXPECT_EQ(uiCtrl.GetSession(), session);
  EXPECT_EQ(tabs.placeholder.lines.size(), 1U) << "only the first login";
}

TEST_F(Groups, ModerationGoesToTheWindowOfItsOwnGroup) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  const auto bo = AddMember("Bo");
  ada->Join("Lecture");
  bo->Join("Lecture");
  Settle();
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Lecture");
  server::Community& community = network.community();
  RecordingChatWindow& lecture = tabs.Window("Lecture");

  community.StartModeration(ada->id(), "Lecture");
  Settle();
  // The star follows the start of the moderation, as it has a meaning only in a moderated group.
  // It must show in the Lecture window and not in Public.
  community.SetStar(model.GetAvatarId(model.GetOwnAvatarKey()), "Lecture", true);
  Settle();
  EXPECT_TRUE(model.TestHandleFlag(Group("Lecture"), kHandleModerated));
  EXPECT_EQ(lecture.moderator, "Ada");
  EXPECT_TRUE(lecture.star);
  EXPECT_FALSE(tabs.Window("Public").star);

  // Only the moderator can tell of her moderation, even where the server lets another's news pass.
  for (const char* code : {"1", "3"})
    community.SayAs(bo->id(), "Lecture", ChatCommand("", CHATCMD_MODERATION, code));
  Settle();
  EXPECT_TRUE(model.TestHandleFlag(Group("Lecture"), kHandleModerated));
  EXPECT_EQ(lecture.moderator, "Ada");
  EXPECT_TRUE(lecture.star);

  community.EndModeration(ada->id(), "Lecture");
  Settle();
  // News that comes after the end of the moderation must change nothing. The three lines expected
  // below also prove that neither this call nor Bo's commands wrote anything.
  model.OnModeration(Group("Lecture"), "1", "Ada");
  EXPECT_FALSE(model.TestHandleFlag(Group("Lecture"), kHandleModerated));
  EXPECT_EQ(lecture.moderator, "");
  EXPECT_FALSE(lecture.star);
  EXPECT_THAT(lecture.lines,
              ElementsAre("! ** chat moderated by Ada **", "! ** your chat is now posted immediately **",
                          "! ** chat no longer moderated **"));
}

}  // namespace
}  // namespace korvo::test
