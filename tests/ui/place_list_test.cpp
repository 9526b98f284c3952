/*
 * Tests the list of places in a client that is logged in to a test server. The fixture hands the
 * server a catalog of places and bots, and the tests then move the user and other members about
 * and compare rows, head counts and the current place with what should follow. Counts and
 * addresses arrive from the server some time after they are asked for, so most checks come after a
 * stretch of running time. A second fixture offers many rooms, to catch the list while addresses
 * are still on their way.
 */
#include "ui/lists/place_list.h"

#include "tests/ui/layout_fixture.h"
#include "ui/lists/place_properties_dialog.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Dialog = CKorvoPlacePropertiesDlg;

// The full name of a place is its address, a blank and its title, and the model reports the
// current place in the same form.
constexpr char kGarden[] = "http://worlds.invalid/garden.wrl Garden";

class Places : public LayoutTest {
 protected:
  // The catalog goes to the base class because the server has to know its places before the client
  // logs in. A derived fixture can pass its own.
  explicit Places(server::Catalog catalog = Catalog()) : LayoutTest({.catalog = std::move(catalog)}) {}

  // Static, because it is called for a constructor argument, before any part of the fixture
  // exists.
  static server::Catalog Catalog() {
    server::Catalog catalog{.places = {{"Garden", "http://worlds.invalid/garden.wrl"},
                                       {"Arena", "http://worlds.invalid/arena.wrl"},
                                       {"Zoo", "http://worlds.invalid/zoo.wrl"}}};
    // Numbers 0 to 8 put nine bots in the Arena, and 9 to 18 put ten in the Zoo. With nobody in
    // the Garden and the user alone in the Plaza, the total is 20.
    for (int number = 0; number < 19; ++number) {
      catalog.bots.push_back({"Bot " + std::to_string(number), number < 9 ? "Arena" : "Zoo"});
    }
    return catalog;
  }

  CKorvoUIList& ShowPlaces() {
    CKorvoUIList& list = ShowList(kTabPlaces);
    // Leaves time for the server's list and counts to arrive. Rows read straight after the tab is
    // shown could still be missing them.
    RunFor(3s);
    return list;
  }

  // As the user does: from the place's menu.
  void ShowProperties(const std::string& place, std::function<void(CDialog&)> answer) {
    CKorvoUIList& list = ShowPlaces();
    OnNextDialog(std::move(answer));
    ChooseForRow(list, place, kCmdPlaceProperties);
    Settle();
  }

  // Still known by number, as the server lists it, and not by its address.
  bool IsKnownByNumber(const CListCtrl& list, int row) const {
    // The item data of a row is the model's key for that place. A handle name that begins with the
    // byte 1 is the numbered form.
    return model.GetHandleName(static_cast<ModelKey>(list.GetItemData(row))).starts_with('\x01');
  }

  static void Unlock(CDialog& dialog) { Click(dialog, CPoint(2, 2), MK_CONTROL | MK_SHIFT); }
  std::string CurrentPlace() const { return model.GetHandleName(model.GetCurrentSceneKey()); }
};

TEST_F(Places, AreSortedByHeadCountUntilAnotherColumnIsChosen) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowPlaces();
  EXPECT_THAT(Rows(list), ElementsAre("Zoo", "Arena", "Plaza", "Garden"));
  EXPECT_THAT(Rows(list, 1), ElementsAre("10", "9", "1", "0"));
  EXPECT_EQ(dynamic_cast<CKorvoUIPlaceList&>(list).GetTotalUserCount(), 20);

  // A negative height lies above the client area, on the column header, so this clicks the title
  // of the first column.
  Click(list, CPoint(20, -5));
  // Ada raises the Plaza from 1 to 2. The rows must stay in order of name when the new count comes
  // in.
  const auto ada = AddMember("Ada");
  EXPECT_THAT(Rows(list), ElementsAre("Arena", "Garden", "Plaza", "Zoo"));
  EXPECT_THAT(Rows(list, 1), ElementsAre("9", "0", "2", "10"));
}

TEST_F(Places, ADoubleClickEntersOneAndMembersAndChatFollow) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  const auto bo = AddMember("Bo", {}, kGarden);
  CKorvoUIList& list = ShowPlaces();
  EXPECT_EQ(RowPicture(list, "Plaza"), "row_place_current");

  DoubleClick(list, RowPoint(list, "Garden"));
  // The checks below need the new place's chat, which exists some time after the double click.
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_EQ(CurrentPlace(), kGarden);
  EXPECT_EQ(shell.modes.back(), Mode3d::kVrml);
  EXPECT_EQ(RowPicture(list, "Garden"), "row_place_current");
  EXPECT_EQ(RowPicture(list, "Plaza"), "row_place");
  // The members' tab is not on show here, so its list must have followed the move in the
  // background.
  EXPECT_THAT(Rows(*ListTabs().GetList(kTabAvatars)), UnorderedElementsAre("Me", "Bo"));
  model.SendGroupCommand(model.GetPublicGroupKey(), "hello");
  Settle();
  EXPECT_THAT(bo->Heard(), testing::Contains("hello"));
  EXPECT_THAT(ada->Heard(), testing::Not(testing::Contains("hello")));

  ChooseForRow(list, "Zoo", kCmdGotoPlace);
  EXPECT_THAT(CurrentPlace(), testing::EndsWith(" Zoo"));
}

TEST_F(Places, MenusOfferTheirPropertiesAndAWayToTheOthers) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowPlaces();
  EXPECT_THAT(MenuOfRow(list, "Garden"),
              ElementsAre("Garden", "-", "Cancel Menu", "-", "Open", "Properties"));
  // The user is already in the Plaza, so its menu has no Open.
  EXPECT_THAT(MenuOfRow(list, "Plaza"), ElementsAre("Plaza", "-", "Cancel Menu", "-", "Properties"));
}

TEST_F(Places, CountsFollowMembersWhoChangePlaces) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  CKorvoUIList& list = ShowPlaces();
  // The row is looked up on each call, since a new count can re-sort the list and move it. A place
  // that is not listed gives -1.
  const auto count = [&list](const std::string& place) { return list.GetItemText(RowOf(list, place), 1); };
  const auto total = [&list] { return dynamic_cast<CKorvoUIPlaceList&>(list).GetTotalUserCount(); };
  ASSERT_EQ(count("Plaza"), "2");

  const auto bo = AddMember("Bo", {}, kGarden);
  RunFor(3s);
  EXPECT_EQ(count("Garden"), "1") << "a member who came straight to another place";
  EXPECT_EQ(total(), model.GetSceneListInfo().totalUsers);

  // Ada's move takes the Plaza from 2 to 1 and the Garden from 1 to 2. When the user follows
  // below, the Garden reaches 3 and the Plaza is empty.
  ASSERT_TRUE(ada->LeaveScene() && ada->Enter(kGarden));
  RunFor(3s);
  EXPECT_EQ(count("Plaza"), "1");
  EXPECT_EQ(count("Garden"), "2");

  DoubleClick(list, RowPoint(list, "Garden"));
  ASSERT_TRUE(AwaitPublicChat());
  RunFor(3s);
  EXPECT_EQ(RowOf(list, "Plaza"), -1) << "a place that is not on offer closes with its last member";
  EXPECT_EQ(count("Garden"), "3");
}

TEST_F(Places, ComingsAndGoingsAskForFreshCountsOnlyEveryFewSeconds) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  CKorvoUIList& list = ShowPlaces();
  const auto count = [&list](const std::string& place) { return list.GetItemText(RowOf(list, place), 1); };
  int asked = 0;
  // Counts the requests for either form of the place list as they reach the server. The fields
  // before the subject are read just to step over them, and a packet that is too short fails
  // in.ok() and is not counted.
  network.script().onPacket = [&](server::BytesView packet) {
    // A request names the session, its sequence and then what it asks for.
    server::Reader in(packet);
    if (in.u8() != server::kRequest) return;
    in.u32();
    in.u16();
    const std::uint8_t subject = in.u8();
    if (in.ok() && (subject == server::kSceneList || subject == server::kShortSceneList)) ++asked;
  };

  for (int second = 0; second < 20; ++second) {
    // Even seconds lead to the Garden and odd ones back, so second 19 leaves Ada in the Plaza and
    // the move after the loop is a real change.
    ASSERT_TRUE(ada->LeaveScene() && ada->Enter(second % 2 == 0 ? kGarden : TestMember::kScene));
    RunFor(1s);
  }
  EXPECT_LE(asked, 5) << "twenty changes of the count here in twenty seconds";
  EXPECT_GE(asked, 2) << "the counts are asked for again while they change";
  ASSERT_TRUE(ada->LeaveScene() && ada->Enter(kGarden));
  RunFor(6s);
  EXPECT_EQ(count("Plaza"), "1");
  EXPECT_EQ(count("Garden"), "1") << "the last change is shown all the same";
}

TEST_F(Places, TheirPropertiesAreReadOnlyAndLeadNowhere) {
  Settings().SetString("[Server]3dscene", "plaza.txt");
  ASSERT_TRUE(Start());
  ShowProperties("Garden", [](CDialog& dialog) {
    // The field is read-only, so the typed text must not show up in the address checked below.
    TypeInto(dialog.Item(Dialog::kUrl), "typed");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kName), " Garden");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kUrl), "http://worlds.invalid/garden.wrl") << "before any visit";
    EXPECT_FALSE(dialog.Item(Dialog::kSceneUrl).IsWindowVisible());
    // Accepting without unlocking must not enter the Garden. The current place is checked at the
    // end of the test.
    Click(dialog.Item(Dialog::kAccept));
  });
  ShowProperties("Plaza", [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kName), "Plaza");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kUrl), "http://worlds.invalid/plaza.vtx");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kSceneUrl), "plaza.txt");
    EXPECT_TRUE(dialog.Item(Dialog::kSceneUrl).IsWindowVisible());
    EXPECT_THAT(LayoutFaults(dialog), IsEmpty());
    SaveScreenshot(dialog, "place_properties");
    Click(dialog.Item(IDCANCEL));
  });
  EXPECT_EQ(CurrentPlace(), TestMember::kScene);
}

// Their addresses come one at a time, so that many are still being asked for while the user already chooses.
class ManyPlaces : public Places {
 protected:
  static constexpr int kRooms = 16;

  ManyPlaces() : Places(Catalog()) {}

  // Hides the base fixture's catalog, so the constructor above passes these rooms and no bots.
  static server::Catalog Catalog() {
    server::Catalog catalog;
    for (int number = 1; number <= kRooms; ++number) {
      const std::string name = "Room " + std::to_string(number);
      catalog.places.push_back({name, "http://worlds.invalid/room" + std::to_string(number) + ".wrl"});
    }
    return catalog;
  }

  /** Once the places are listed: the last place that is still known by number, for the first is the one
   *  whose address is being asked for now. Empty if there is none. */
  std::string LastUnknownPlace(CKorvoUIList& list) {
    // Waits up to 50 times 200 ms, or ten seconds, for more than sixteen rows: the rooms and the
    // place the user is in.
    for (int tick = 0; tick < 50 && list.GetItemCount() <= kRooms; ++tick) RunFor(200ms);
    int chosen = -1;
    int unknown = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      if (!IsKnownByNumber(list, row)) continue;
      ++unknown;
      // Takes the highest key among the numbered rows, as the one whose turn comes last. The sort
      // order of the list does not matter for this.
      if (chosen < 0 || list.GetItemData(row) > list.GetItemData(chosen)) chosen = row;
    }
    EXPECT_GE(unknown, 3) << "the addresses came before the user could choose";
    if (chosen < 0) return "";
    // A row that is scrolled out of view has no point to click on.
    list.EnsureVisible(chosen);
    return list.GetItemText(chosen, 0);
  }
};

TEST_F(ManyPlaces, OneChosenWhileAddressesAreAskedForIsEnteredAndEveryAddressComes) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabPlaces);
  const std::string place = LastUnknownPlace(list);
  ASSERT_FALSE(place.empty());

  DoubleClick(list, RowPoint(list, place));
  // The place can be entered once its address has come, so the wait is for the name of the current
  // place to end in the chosen title.
  ASSERT_TRUE(RunUntil([&] { return CurrentPlace().ends_with(" " + place); })) << CurrentPlace();
  RunFor(10s);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    EXPECT_FALSE(IsKnownByNumber(list, row)) << list.GetItemText(row, 0);
  }
}

TEST_F(ManyPlaces, OneThatCouldNotBeReachedIsNotEnteredWhenItsAddressComesLater) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabPlaces);
  const std::string place = LastUnknownPlace(list);
  ASSERT_FALSE(place.empty());

  // Set before the double click, so that the question for the address gets no answer and has to
  // run into its time-out.
  network.script().ignored.insert(server::kRequest);
  DoubleClick(list, RowPoint(list, place));
  RunFor(61s);  // the question's time-out
  network.script().ignored.clear();
  const auto ada = AddMember("Ada");  // a count that changes has the places listed again
  RunFor(70s);                        // a question lost meanwhile holds up the next until its time-out
  // The address has arrived by now, which shows that the late answer was handled. The user must
  // still be where they were, since the earlier choice has lapsed.
  EXPECT_FALSE(IsKnownByNumber(list, RowOf(list, place)));
  EXPECT_EQ(CurrentPlace(), TestMember::kScene);
}

TEST_F(Places, UnlockedPropertiesEnterWhatWasTyped) {
  ASSERT_TRUE(Start());
  const auto load = [](const std::string& url) {
    // The address is copied into the callback. The callback runs after load has returned, when a
    // reference to its argument would no longer be valid.
    return [url](CDialog& dialog) {
      Unlock(dialog);
      EXPECT_EQ(dialog.GetDlgItemText(Dialog::kAccept), "Load");
      TypeInto(dialog.Item(Dialog::kName), "Attic");
      TypeInto(dialog.Item(Dialog::kUrl), url);
      PressKey(VK_RETURN);
    };
  };
  const ModelKey chat = model.GetPublicGroupKey();
  // An address of nothing but blanks enters no place, so the public chat keeps its key.
  ShowProperties("Garden", load(" "));
  EXPECT_EQ(model.GetPublicGroupKey(), chat);
  // The blanks around the address are dropped, and the typed name is joined to it with a single
  // one.
  ShowProperties("Garden", load(" attic.vtx "));
  EXPECT_EQ(CurrentPlace(), "attic.vtx Attic");
}

}  // namespace
}  // namespace korvo::test
