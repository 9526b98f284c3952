/*
 * Checks the bar of list tabs: which tabs the world's setting gives, what their labels count, and
 * which picture shows that a list has changed. The chosen tab shows its name beside the count and
 * the others only the count, so a label depends on which tab is in front as well as on the
 * members. Members join through the test server, and a place given for one puts them in another
 * world. The tests settle after such changes so that the labels have caught up.
 */
#include "tests/ui/layout_fixture.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class ListTabsTest : public LayoutTest {
 protected:
  static std::string Label(ListTabKind kind) { return ListTabs().GetItemText(ListTabs().GetTabIndex(kind)); }
  static int Image(ListTabKind kind) { return ListTabs().GetItemImage(ListTabs().GetTabIndex(kind)); }

  // Gives the kinds in the order of the bar. A kind without a tab has a negative index and is left
  // out, and an index beyond the item count makes at() throw.
  static std::vector<ListTabKind> Kinds() {
    std::vector<ListTabKind> kinds(ListTabs().GetItemCount());
    for (int kind = kTabAvatars; kind <= kTabHelp; ++kind) {
      const int index = ListTabs().GetTabIndex(ListTabKind(kind));
      if (index >= 0) kinds.at(index) = ListTabKind(kind);
    }
    return kinds;
  }
};

TEST_F(ListTabsTest, TheWorldsDigitsChooseTheTabs) {
  // Each position stands for one tab, and a digit other than 0 switches it on, so the 2 counts. A
  // leading space is dropped, whereas the "x" uses up the first position and leaves it off.
  // Positions that are missing are off. The sixth is Help, which still stands last in the bar,
  // after the tabs of the fifth and seventh.
  const std::pair<const char*, std::vector<ListTabKind>> cases[] = {
      {"110011100", {kTabAvatars, kTabPlaces, kTabChatLogs, kTabSettings, kTabHelp}},
      {" 11", {kTabAvatars, kTabPlaces}},
      {"x02101", {kTabGroups, kTabCards, kTabHelp}},
      {"", {}},
  };
  for (const auto& [digits, kinds] : cases) {
    Settings().SetString("[World Params]listtabflag", digits);
    // Makes a new layout for each case, so the tabs of the last one cannot linger.
    CreateLayout();
    EXPECT_EQ(Kinds(), kinds) << digits;
    EXPECT_FALSE(ListTabs().ShowTab(kTabPublicObjects));
  }
}

TEST_F(ListTabsTest, TabsThatComeLateLeaveTheCurrentOneInFront) {
  CreateLayout();
  ASSERT_TRUE(ListTabs().ShowTab(kTabGroups));
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(RunUntil([this] { return !layout->IsLoading(); }));
  EXPECT_EQ(ListTabs().GetItemCount(), 9);
  // Groups was chosen before the login; it must still be the current tab now that all nine are
  // there.
  EXPECT_EQ(ListTabs().GetCurSel(), 4);
  EXPECT_EQ(Label(kTabGroups), "1 Groups");

  EXPECT_THAT(Rows(ShowList(kTabCards)), ElementsAre("dummy card entry"));
  EXPECT_FALSE(ListTabs().GetList(kTabGroups)->IsWindowVisible());
  // No longer in front, the tab loses its name and keeps its count.
  EXPECT_EQ(Label(kTabGroups), "1");
}

TEST_F(ListTabsTest, EveryTabStaysInTheBarOfASmallScreenWhicheverIsChosen) {
  shell.MoveWindow(0, 0, 784, 220);  // the control on an 800 x 600 screen
  Settings().SetString("[World Params]framesizes", "42");
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  ASSERT_EQ(ListTabs().GetItemCount(), 9);
  // The chosen tab is wider because of its name, so each choice lays out the bar differently and
  // all the right edges are measured again.
  for (const ListTabKind chosen : Kinds()) {
    ShowList(chosen);
    for (int index = 0; index < ListTabs().GetItemCount(); ++index) {
      EXPECT_LE(ListTabs().GetItemRect(index).right, ListTabs().GetClientRect().right)
          << "tab " << index << " beside " << Label(chosen);
    }
  }
}

TEST_F(ListTabsTest, LabelsCountTheMembersHereAndEverywhere) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  EXPECT_EQ(Label(kTabAvatars), "2 People");

  const auto bo = AddMember("Bo", {}, "http://worlds.invalid/garden.vtx Garden");
  ShowList(kTabPlaces);
  Settle();
  // Two members are here, the user and Ada, and Bo in the other world makes three.
  EXPECT_EQ(Label(kTabAvatars), "2 / 3");
  EXPECT_EQ(Label(kTabPlaces), "2 Places");
  // The tab shows no name now, so the tooltip has to give it.
  MouseMove(ListTabs(), ListTabs().GetItemRect(0).CenterPoint());
  EXPECT_EQ(ShownToolTip(), "People");
}

TEST_F(ListTabsTest, WhileTheServerIsLostTheLabelsCountWhatTheListsStillHold) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  const auto bo = AddMember("Bo", {}, "http://worlds.invalid/garden.vtx Garden");
  ShowList(kTabPlaces);
  const CKorvoUIList& groups = ShowList(kTabGroups);
  ShowList(kTabAvatars);
  Settle();
  ASSERT_EQ(Label(kTabAvatars), "2 / 3 People");
  ASSERT_THAT(Rows(groups, 1), ElementsAre("2"));
  std::string members;
  std::string places;
  std::vector<std::string> groupCounts;
  // The labels are read while the box about the lost server is still open, and stored for the
  // checks after it. A filled "members" also tells the loop below that this has run.
  OnNextDialog([&](CDialog& box) {
    RunFor(3s);
    members = Label(kTabAvatars);
    places = Label(kTabPlaces);
    groupCounts = Rows(groups, 1);
    Click(box.Item(IDOK));
  });
  network.community().DropAllSessions();
  ASSERT_TRUE(RunUntil([&] { return !members.empty(); }));
  EXPECT_EQ(members, "1 People");
  // The places list is empty by now, so its label has no number.
  EXPECT_EQ(places, " ");
  EXPECT_THAT(groupCounts, ElementsAre("1")) << "the public chat counts only the user";
}

TEST_F(ListTabsTest, AWorldCanKeepTheOtherPlacesOutOfTheCount) {
  Settings().SetInt("[World Params]noextlistcount", 1);
  ASSERT_TRUE(Start());
  const auto bo = AddMember("Bo", {}, "http://worlds.invalid/garden.vtx Garden");
  ShowList(kTabPlaces);
  Settle();
  // Without the setting the label would be "1 / 2", as Bo is elsewhere.
  EXPECT_EQ(Label(kTabAvatars), "1");
}

TEST_F(ListTabsTest, ATabIsMarkedWhileItsListHasUnseenChanges) {
  ASSERT_TRUE(Start());
  // The picture numbers are taken from the bar itself, and only compared: chosen, at rest and
  // marked must be three different ones.
  const int selected = Image(kTabAvatars);
  const auto ada = AddMember("Ada");
  // The list is in front, so Ada's arrival is seen at once and leaves no mark.
  EXPECT_EQ(Image(kTabAvatars), selected);
  ShowList(kTabCards);
  Settle();
  const int normal = Image(kTabAvatars);
  EXPECT_NE(normal, selected);

  ada->LogOut();
  Settle();
  EXPECT_THAT(Image(kTabAvatars), testing::Not(testing::AnyOf(selected, normal)));
  // Looking at the list clears the mark, which shows only after another tab has been chosen.
  ShowList(kTabAvatars);
  ShowList(kTabCards);
  Settle();
  EXPECT_EQ(Image(kTabAvatars), normal);
}

TEST_F(ListTabsTest, AnAvatarPickedInTheWorldIsSelectedAndShowsItsMenu) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  ShowList(kTabGroups);
  // The flag is set first because the message carries only the avatar's key; the flag tells what
  // happened to it.
  model.SetHandleFlag(Avatar("Ada"), kHandlePicked, true);
  model.SendMessage(WM_KORVO_UI_VIEWEVENT, Avatar("Ada"), kViewEventKey);
  EXPECT_TRUE(ListTabs().GetList(kTabAvatars)->IsWindowVisible());
  EXPECT_EQ(ListTabs().GetSelectedHandle(kTabAvatars), Avatar("Ada"));

  OnNextMenu([](CMenu& menu) { EXPECT_EQ(MenuTexts(menu).front(), "Ada"); });
  model.SetHandleFlag(Avatar("Ada"), kHandleMenuWanted, true);
  model.SendMessage(WM_KORVO_UI_VIEWEVENT, Avatar("Ada"), kViewEventKey);
}

}  // namespace
}  // namespace korvo::test
