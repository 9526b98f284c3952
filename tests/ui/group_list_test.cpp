/*
 * Works the groups tab as a user would, through row menus, and checks the rows, counts, pictures
 * and chat tabs that result. Each test starts logged in, with Ada already in the group "Q&A #1"
 * and the groups list in front, because SetUp does this first. Changes made by other members or by
 * the server reach the list over the network, so the tests settle or let time run before they look
 * at the rows.
 */
#include "tests/ui/layout_fixture.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr char kTopic[] = "Q&A #1";

class GroupList : public LayoutTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // Ada joins before the list is shown, so each test finds a group that has a member but that
    // the user is not in.
    ada = AddMember("Ada");
    ASSERT_EQ(ada->Join(kTopic), 0);
    ShowList(kTabGroups);
    Settle();
  }

  static CKorvoUIList& List() { return *ListTabs().GetList(kTabGroups); }

  std::unique_ptr<TestMember> ada;
};

TEST_F(GroupList, JoinsAndLeavesAGroup) {
  EXPECT_THAT(Rows(List()), ElementsAre("Public", kTopic));
  // "Public" counts the user and Ada, while the topic counts Ada alone until the user joins it.
  EXPECT_THAT(Rows(List(), 1), ElementsAre("2", "1"));
  EXPECT_THAT(MenuOfRow(List(), kTopic), ElementsAre("Cancel Menu", "-", "Join"));

  ChooseForRow(List(), kTopic, kCmdJoinGroup);
  EXPECT_EQ(RowPicture(List(), kTopic), "row_group_joined");
  EXPECT_THAT(Rows(List(), 1), ElementsAre("2", "2"));
  EXPECT_EQ(ChatTabs().GetItemCount(), 2);

  ChooseForRow(List(), kTopic, kCmdLeaveGroup);
  EXPECT_EQ(RowPicture(List(), kTopic), "row_group");
  EXPECT_EQ(ChatTabs().GetItemCount(), 1);
}

TEST_F(GroupList, KeepsTheLargestGroupOnTopByNumber) {
  ASSERT_EQ(ada->Join("Chess"), 0);
  std::vector<std::unique_ptr<TestMember>> members;
  for (int number = 0; number < 9; ++number) {
    members.push_back(AddMember("Member " + std::to_string(number)));
    ASSERT_EQ(members.back()->Join(kTopic), 0);
    if (number > 0) {
      ASSERT_EQ(members.back()->Join("Chess"), 0);
    }
  }
  // The list asks the server by itself, once a minute.
  RunFor(65s);
  // Public holds the user, Ada and nine members, 11 in all. The topic holds Ada and the nine, 10.
  // Chess lacks member 0 and has 9. Sorted as text, "9" would come before "11" and "10", so this
  // order proves a comparison by number.
  EXPECT_THAT(Rows(List()), ElementsAre("Public", kTopic, "Chess"));
  EXPECT_THAT(Rows(List(), 1), ElementsAre("11", "10", "9"));
}

TEST_F(GroupList, MutesThePublicChatInPlaceOfLeavingIt) {
  EXPECT_THAT(MenuOfRow(List(), "Public"), ElementsAre("Cancel Menu", "-", "Ignore"));
  ChooseForRow(List(), "Public", kCmdMute);
  EXPECT_TRUE(model.IsPublicMuted());
  EXPECT_EQ(RowPicture(List(), "Public"), "row_group");
  // The same command switches the muting off again.
  ChooseForRow(List(), "Public", kCmdMute);
  EXPECT_FALSE(model.IsPublicMuted());
}

TEST_F(GroupList, OpensTheModerationPageUntilSomeoneModerates) {
  Settings().SetString("[World Params]moderation", "http://mod.invalid/?g=%GROUP%&v=1 desk");
  ChooseForRow(List(), kTopic, kCmdJoinGroup);
  ChooseForRow(List(), kTopic, kCmdModerateGroup);
  // The name is escaped before it replaces %GROUP%: "&" becomes %26, the space %20 and "#" %23, so
  // it cannot split the query. The word after the space in the setting is the target, not part of
  // the address.
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://mod.invalid/?g=Q%26A%20%231&v=1", "desk"}));

  ASSERT_TRUE(network.community().StartModeration(ada->id(), kTopic));
  Settle();
  EXPECT_EQ(RowPicture(List(), kTopic), "row_group_moderated");
  EXPECT_THAT(MenuOfRow(List(), kTopic), ElementsAre("Cancel Menu", "-", "Leave"));
}

TEST_F(GroupList, ARefreshRemovesRowsThatTheModelHasForgotten) {
  // The model knows neither of these handles. Two stale rows are put in together because a removal
  // loop that skips the row after a deleted one would leave one behind.
  List().InsertItem(0, "A", 0, 60001);
  List().InsertItem(0, "B", 0, 60002);
  List().GetHelper().RefreshAll();
  EXPECT_THAT(Rows(List()), ElementsAre("Public", kTopic));
}

}  // namespace
}  // namespace korvo::test
