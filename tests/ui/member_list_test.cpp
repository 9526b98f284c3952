/*
 * Checks the people list: its rows, sorting, pictures and columns, and the commands that its menus
 * and clicks give for a member. SetUp logs in with only this tab switched on and adds Ada, whose
 * public information supplies the text of the second column and a home page. Test members stand in
 * for other users, so what they hear or answer shows that a command has reached the server.
 * Handlers for menus are queued before the click that opens the menu.
 */
#include "tests/ui/layout_fixture.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class MemberList : public LayoutTest {
 protected:
  void SetUp() override {
    // The name column's share in percent; the other column takes the rest of the width.
    Settings().SetInt("[World Params]nicknamecolsize", 40);
    Settings().SetString("[World Params]listtabflag", "1");
    ASSERT_TRUE(Start());
    ada = AddMember("Ada", {.publicInfo = {{"int", "<b>looms</b>"}, {"url", "http://ada.invalid/ side"}}});
  }

  static CKorvoUIList& List() { return *ListTabs().GetList(kTabAvatars); }
  // The titles lie above the rows, so their y is negative in the list's coordinates.
  static void ClickTitle(int x) { Click(List(), {x, -8}); }

  std::unique_ptr<TestMember> ada;
};

TEST_F(MemberList, FollowsWhoComesAndGoes) {
  const auto bo = AddMember("bo");
  network.community().AddBot({.nickname = "Zed", .place = "Plaza"});
  Settle();
  // The order ignores case; by character code "bo" would come last.
  EXPECT_THAT(Rows(List()), ElementsAre("Ada", "bo", "Me", "Zed"));
  // Markup in a member's text is shown as it was typed.
  EXPECT_EQ(List().GetItemText(0, 1), "<b>looms</b>");
  EXPECT_EQ(RowPicture(List(), "Me"), "row_member_own");
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member");
  EXPECT_EQ(RowPicture(List(), "Zed"), "row_member_bot");
  EXPECT_EQ(List().GetColumnWidth(0), List().GetClientRect().Width() * 40 / 100);
  EXPECT_EQ(List().GetColumnWidth(0) + List().GetColumnWidth(1), List().GetClientRect().Width());

  ada->LogOut();
  Settle();
  // The first click sorts upwards, which leaves the order as it was, and the second turns it
  // round.
  ClickTitle(50);
  EXPECT_THAT(Rows(List()), ElementsAre("bo", "Me", "Zed"));
  ClickTitle(50);
  EXPECT_THAT(Rows(List()), ElementsAre("Zed", "Me", "bo"));
}

TEST_F(MemberList, AnUpdateFindsItsRowAfterSortingHasMovedIt) {
  model.SetHandleFlag(Avatar("Ada"), kHandleCalling, true);
  model.NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, Avatar("Ada"), kSent);
  // The change is announced while Ada is in row 0, and the sort then moves her to row 1 before the
  // pumping. An update that went by the old row number would mark "Me" as calling.
  List().GetHelper().Sort(0);
  Pump();
  EXPECT_THAT(Rows(List()), ElementsAre("Me", "Ada"));
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member_calling");
  EXPECT_EQ(RowPicture(List(), "Me"), "row_member_own");
}

TEST_F(MemberList, TheMenuOffersWhatTheWorldAllows) {
  EXPECT_THAT(MenuOfRow(List(), "Ada"),
              ElementsAre("Ada", "-", "Cancel Menu", "-", "Beam To", "-", "Whisper...", "Invite Chat",
                          "Send Chat Macro", "-", "Ignore", "-", "Properties..."));
  // One's own row offers none of the commands that need somebody else.
  EXPECT_THAT(MenuOfRow(List(), "Me"), ElementsAre("Me", "-", "Cancel Menu", "-", "-", "Properties..."));

  const std::tuple<const char*, const char*, const char*> removals[] = {
      {"[MultiUser]use3D", "0", "Beam To"},
      {"[World Params]protectpublicinput", "1", "Whisper..."},
      {"[World Params]nochatinvite", "1", "Invite Chat"},
      {"[World Params]hideavatarprop", "yes", "Properties..."},
  };
  // The settings are not put back, so they add up from case to case; each case looks only for the
  // item that its own setting removes.
  for (const auto& [key, value, item] : removals) {
    Settings().SetString(key, value);
    EXPECT_THAT(MenuOfRow(List(), "Ada"), Not(Contains(item))) << key;
  }
}

TEST_F(MemberList, IgnoringLeavesOnlyTheWayBack) {
  ChooseForRow(List(), "Ada", kCmdMute);
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member_ignored");
  EXPECT_THAT(MenuOfRow(List(), "Ada"),
              ElementsAre("Ada", "-", "Cancel Menu", "-", "Ignore", "-", "Properties..."));
  // The same command ends the ignoring.
  ChooseForRow(List(), "Ada", kCmdMute);
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member");
}

TEST_F(MemberList, InvitesToAPrivateChatAndQuitsIt) {
  // The row shows "calling" until Ada answers, and meanwhile she cannot be invited again.
  ChooseForRow(List(), "Ada", kCmdInvite);
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member_calling");
  EXPECT_THAT(MenuOfRow(List(), "Ada"), Not(Contains("Invite Chat")));
  ASSERT_TRUE(ada->Answer(CSPeerAccept));
  Settle();
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member_chatting");

  ChooseForRow(List(), "Ada", kCmdQuitChat);
  EXPECT_EQ(RowPicture(List(), "Ada"), "row_member");
  // Quitting closes the private chat's tab and leaves the public one.
  EXPECT_EQ(ChatTabs().GetItemCount(), 1);
}

TEST_F(MemberList, AMacroAddressesTheMember) {
  Settings().SetString("[ChatMacro]id01", "/hug");
  Settings().SetString("[ChatMacro]text01", "%1 hugs %2");
  // The number added to the base picks the macro, so 1 stands for id01 and text01. In the text %1
  // becomes the user and %2 the member of the row.
  ChooseForRow(List(), "Ada", kChatMacroCommandBase + 1);
  EXPECT_THAT(ada->Heard(), Contains(HasSubstr("Me hugs Ada")));
}

TEST_F(MemberList, AMacroStaysOutOfAPrivateChatWithSomebodyElse) {
  const auto bo = AddMember("Bo");
  ChooseForRow(List(), "Ada", kCmdInvite);
  ASSERT_TRUE(ada->Answer(CSPeerAccept));
  Settle();
  // The private chat with Ada has to be in front, or the test would prove nothing about where the
  // macro for Bo goes.
  ASSERT_FALSE(ChatTabs().GetCurrentChatWindow()->IsGroupWindow());
  Settings().SetString("[ChatMacro]id01", "/hug");
  Settings().SetString("[ChatMacro]text01", "%1 hugs %2");
  ChooseForRow(List(), "Bo", kChatMacroCommandBase + 1);
  EXPECT_THAT(bo->Heard(), Contains(HasSubstr("Me hugs Bo")));
}

TEST_F(MemberList, AMemberWhoLeavesTakesTheirMenuAndWhisperWindowAlong) {
  // Taken while Ada is here, because the last check asks for her window after she has left.
  const ModelKey key = Avatar("Ada");
  ChooseForRow(List(), "Ada", kCmdWhisper);
  EXPECT_TRUE(ChatTabs().ShowWhisperWindow(key));
  // Runs while Ada's menu is open; her leaving must close it, so that no command can be chosen for
  // a member who is gone.
  OnNextMenu([this](CMenu&) {
    ada->LogOut();
    Settle();
    EXPECT_EQ(GetTrackedMenu(), nullptr);
  });
  RightClick(List(), RowPoint(List(), "Ada"));
  EXPECT_THAT(Rows(List()), ElementsAre("Me"));
  EXPECT_FALSE(ChatTabs().ShowWhisperWindow(key));
}

TEST_F(MemberList, OpensOnlyHomePagesOfTheWeb) {
  Settings().SetString("[Public Info]urlTitleExt", "Home Page");
  // Refused are other schemes, a bare path, an address with a space before it and an empty one.
  // Eve leaves after each try, so the next row of that name is the new one.
  for (const char* url :
       {"file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", " http://a.invalid/", ""}) {
    const auto eve = AddMember("Eve", {.publicInfo = {{"url", url}}});
    ChooseForRow(List(), "Eve", kCmdHomePage);
    eve->LogOut();
    Settle();
  }
  EXPECT_THAT(shell.documents, IsEmpty());
  ChooseForRow(List(), "Ada", kCmdHomePage);
  // The address ends at the space, and the word after it is the target.
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://ada.invalid/", "side"}));
}

TEST_F(MemberList, ADoubleClickBeamsToOthersButNeverToOneself) {
  Settings().SetString("[World Params]hideavatarprop", "1");
  DoubleClick(List(), RowPoint(List(), "Ada"));
  Settle();
  EXPECT_TRUE(model.TestHandleFlag(Avatar("Ada"), kHandleLocate));
  // On one's own row the double click brings up the menu instead.
  OnNextMenu([](CMenu& menu) { EXPECT_EQ(MenuTexts(menu).front(), "Me"); });
  DoubleClick(List(), RowPoint(List(), "Me"));
}

TEST_F(MemberList, ASecondClickOnARowOpensItsMenu) {
  // A click on a row that is not selected only selects it, so no menu is expected until Ada's row
  // is clicked again.
  Click(List(), RowPoint(List(), "Me"));
  Click(List(), RowPoint(List(), "Ada"));
  OnNextMenu([](CMenu& menu) { EXPECT_EQ(MenuTexts(menu).front(), "Ada"); });
  Click(List(), RowPoint(List(), "Ada"));
}

TEST_F(MemberList, TheListsOwnMenuSwitchesTheView) {
  OnNextMenu([](CMenu& menu) {
    EXPECT_THAT(MenuTexts(menu), ElementsAre("Cancel Menu", "-", "Icon View", "List View"));
    ChooseMenuItem(kCmdIconView);
  });
  // This point lies below the two rows, so the list's own menu opens and not a member's.
  RightClick(List(), {100, 200});
  // As icons the items stand side by side, with the same top edge.
  EXPECT_EQ(List().GetItemRect(0).top, List().GetItemRect(1).top);
  SaveScreenshot(shell, "members-as-icons");
}

TEST_F(MemberList, OnlyANameThatIsCutShowsATooltip) {
  const std::string name = "Wolfeschlegelsteinhausen";
  const auto member = AddMember(name);
  // Narrow enough to cut the long name but not "Ada".
  List().SetColumnWidth(0, 100);
  MouseMove(List(), RowPoint(List(), name));
  EXPECT_EQ(ShownToolTip(), name);
  MouseMove(List(), RowPoint(List(), "Ada"));
  // The old tooltip may take a moment to go, so the test waits for it.
  EXPECT_TRUE(PumpUntil([] { return ShownToolTip().empty(); }));
}

}  // namespace
}  // namespace korvo::test
