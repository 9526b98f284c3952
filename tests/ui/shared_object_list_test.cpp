/*
 * Drives the lists of shared objects end to end: a scripted server offers a small catalogue,
 * clicks and menu choices act on the lists, and handlers set up beforehand answer the dialogs.
 * Results are read from the rows, from the model and from `sent`, which gathers the packets that
 * reach the server. The tests on the fixture log in first, since the lists fill from the session.
 * The column test stands apart and checks the parsing alone.
 */
#include "ui/lists/shared_object_list.h"

#include "tests/support/session/recording_views.h"
#include "tests/ui/layout_fixture.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr SharedObjectId kBalloon = 1;
constexpr SharedObjectId kGift = 2;

// Balloon has no TPR, so a missing value can be seen in a column. Plant lies in another place and
// must stay out of the list until the user goes there.
server::Catalog Shop() {
  return {
      .objects = {
          {"Balloon", "Plaza", "http://h.invalid/b.wrl", "1,2,3,0,1,0,0", {{"CNT", "7"}, {"a3DPop", "Pop"}}},
          {"Gift", "Plaza", "http://h.invalid/g.wrl", "4,5,6,0,1,0,0", {{"TPR", "10"}, {"CNT", "1"}}},
          {"Plant", "Garden", "http://h.invalid/p.wrl"}}};
}

class Objects : public LayoutTest {
 protected:
  Objects() : LayoutTest({.catalog = Shop()}) {
    network.script().onPacket = [this](server::BytesView packet) {
      sent.append(packet.begin(), packet.end());
    };
  }
  // The hook writes to `sent`, which is gone once this destructor is done, so it must be removed
  // before the base class is torn down.
  ~Objects() override { network.script().onPacket = nullptr; }

  static CKorvoUIList& PublicList() { return *ListTabs().GetList(kTabPublicObjects); }

  static CKorvoUIList& Show(ListTabKind kind) {
    CKorvoUIList& list = ShowList(kind);
    Settle();
    return list;
  }

  UINT CommandOf(SharedObjectId id, std::string_view label) const {
    // The command follows from the action's position among the object's actions, so it is looked
    // up in the model for each choice.
    const auto& actions = model.GetHandleInfo(model.FindHandle(id))->actions;
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](auto& a) { return a.label == label; });
    EXPECT_NE(found, actions.end()) << label;
    return ObjectActionCommand(found - actions.begin());
  }

  /** Chooses an action of the gift, and answers its question. */
  void Confirm(ListTabKind tab, std::string_view label, UINT answer = IDOK) {
    CKorvoUIList& list = Show(tab);
    // Has to come before the choice, which brings up the question.
    AnswerNextDialog(answer);
    ChooseForRow(list, "Gift", CommandOf(kGift, label));
  }

  static void Act(TestMember& member, SharedObjectId id, std::string_view code) {
    member.Say(ChatCommand("", CHATCMD_OBJREQUEST, *CKorvoObjectMessage::ActionRequest(id, code, "x")));
    Settle();
  }

  /** Opens a member's objects from the member list, and hands the filled list to `look`. */
  static void LookAtObjectsOf(const std::string& member,
                              const std::function<void(CDialog&, CListCtrl&)>& look) {
    // The handler must be in place before the menu choice below opens the dialog. It settles first
    // so that the list is filled when `look` reads it.
    OnNextDialog([look](CDialog& dialog) {
      Settle();
      look(dialog, dynamic_cast<CListCtrl&>(*dialog.GetChildren().front()));
    });
    ChooseForRow(ShowList(kTabAvatars), member, kCmdMemberObjects);
  }

  /** All that has reached the server. */
  std::string sent;
};

TEST(ObjectColumns, EndWhereTagsOrWidthsRunOut) {
  const struct {
    const char *titles, *tags, *widths;
    std::string columns;
    std::vector<std::string> requested;
    int namePercent;
  } cases[] = {
      {"Price,Count", "TPR,CNT", "20,20", "Price=TPR Count=CNT ", {"TPR", "CNT"}, 60},
      {"A,B,C", "X,Y", "10,10,10", "A=X ", {"X", "Y"}, 90},
      {"A", "X,Y,Z", "15", "A=X ", {"X", "Y", "Z"}, 85},
      {"A,B,", "X,,Z", "2147483647,-5,1", "A=X B= ", {"X"}, 0},
      {"", "", "", "", {}, 100},
  };
  // The name column gets what the others leave of 100 percent: 20 and 20 leave 60, and a huge
  // width leaves 0 instead of a negative number. Tags without a column are still requested, as Y
  // and Z are in the third case, but an empty tag ends the request: "X,,Z" asks for X alone.
  for (const auto& c : cases) {
    const auto parsed = korvo::ObjectColumns::Parse(c.titles, c.tags, c.widths);
    std::string columns;
    for (const auto& column : parsed.columns) columns += column.title + '=' + column.tag + ' ';
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(parsed.requestedTags, c.requested) << c.titles;
    EXPECT_EQ(parsed.GetNamePercent(), c.namePercent) << c.titles;
  }
}

TEST_F(Objects, ComeUnaskedAndEachColumnShowsItsOwnAttribute) {
  ASSERT_TRUE(Start());
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon", "Gift"));
  EXPECT_THAT(sent, HasSubstr("L01p03NAM03WRL03POS03TPR03CNT01a"));
  // The first attribute column is TPR and the second CNT, in the order of the request. Balloon has
  // no TPR and shows a dash.
  EXPECT_THAT(Rows(PublicList(), 1), ElementsAre("-", "10"));
  EXPECT_THAT(Rows(PublicList(), 2), ElementsAre("7", "1"));
  CKorvoUIList& list = Show(kTabPublicObjects);
  EXPECT_NEAR(list.GetColumnWidth(0), 3 * list.GetColumnWidth(1), 3);
}

TEST_F(Objects, AlsoComeWhenTheLoginIsQuickerThanTheTabs) {
  // Only the layout is made here, without having its tabs set up, so the objects arrive while no
  // list exists. The list made later must still show them.
  TheApp().SetLayoutWnd(&layout.emplace(&shell));
  ASSERT_TRUE(LogIn());
  ASSERT_EQ(ListTabs().GetList(kTabPublicObjects), nullptr);
  ListTabs().SetReloadTabs();
  Settle();
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon", "Gift"));
}

TEST_F(Objects, AreTakenDroppedAndDeletedAfterAQuestion) {
  ASSERT_TRUE(Start());
  Confirm(kTabPublicObjects, "Take", IDCANCEL);
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon", "Gift"));
  Confirm(kTabPublicObjects, "Take");
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon"));
  CKorvoUIList& own = Show(kTabOwnObjects);
  EXPECT_THAT(Rows(own), ElementsAre("Gift"));

  model.SetMyPosition({.x = 10, .y = 1, .z = 20});
  Confirm(kTabOwnObjects, "Drop");
  EXPECT_THAT(Rows(own), IsEmpty());
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon", "Gift"));
  // The object lands three units from the user along z: 20 becomes 23, while x and y are the
  // user's own.
  EXPECT_EQ(model.GetHandleInfo(model.FindHandle(kGift))->position, "10.000,1.000,23.000,,1.000,,3.140");

  Confirm(kTabPublicObjects, "Delete");
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon"));
  const auto question = [](const std::string& verb) {
    return "Do you really want to " + verb + " the object?";
  };
  EXPECT_THAT(shell.boxTexts,
              ElementsAre(question("take"), question("take"), question("drop"), question("delete")));
}

TEST_F(Objects, OneThatGoesDuringTheQuestionIsLeftAlone) {
  ASSERT_TRUE(Start());
  // The refresh replaces the objects while the question is still open. Gift is listed again
  // afterwards, but the OK was meant for the entry that went, so no request may be sent.
  OnNextDialog([](CDialog& question) {
    PublicList().SendMessage(WM_COMMAND, kCmdRefreshObjects);
    Settle();
    Click(question.Item(IDOK));
  });
  ChooseForRow(Show(kTabPublicObjects), "Gift", CommandOf(kGift, "Take"));
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon", "Gift"));
  EXPECT_THAT(sent, Not(HasSubstr("aTAK")));
}

TEST_F(Objects, OneThatIsListedAndDeletedAtOnceLeavesNoRow) {
  ASSERT_TRUE(Start());
  // Both messages are handled before the list gets a chance to update, so it hears of an object
  // that no longer exists.
  model.ParseObjectMessage("l01p0109o0000002a0103NAM05Chair");
  model.ParseObjectMessage("d01p09o0000002a");
  Settle();
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon", "Gift"));
}

TEST_F(Objects, LocalActionsAndBeamingGoToTheWorldAlone) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = Show(kTabPublicObjects);
  // Listens only from here on, so that the notices from filling the list are not counted.
  RecordingListener world(kListenObjects3d);
  ChooseForRow(list, "Balloon", CommandOf(kBalloon, "Pop"));
  EXPECT_EQ(model.GetHandleInfo(model.FindHandle(kBalloon))->action3d, "a3DPop");
  EXPECT_THAT(world.Take(), ElementsAre("changed Balloon"));

  DoubleClick(list, RowPoint(list, "Gift"));
  ASSERT_EQ(world.notices.size(), 1U);
  EXPECT_TRUE(world.notices[0].flags & kHandleLocate);
  EXPECT_THAT(sent, Not(HasSubstr("a3DPop")));
}

TEST_F(Objects, AnotherPlaceHasItsOwnButTheUsersComeAlong) {
  ASSERT_TRUE(Start());
  Confirm(kTabPublicObjects, "Take");
  CKorvoUIList& own = Show(kTabOwnObjects);
  model.OpenLink("garden.wrl Garden");
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Plant"));
  // Handle 0 means that the model does not know the object.
  EXPECT_EQ(model.FindHandle(kBalloon), 0);
  EXPECT_THAT(Rows(own), ElementsAre("Gift"));
}

TEST_F(Objects, AMembersAreShownEachTimeAndUntilTheMemberLeaves) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  Act(*ada, kGift, "aTAK");
  EXPECT_THAT(Rows(PublicList()), ElementsAre("Balloon"));

  LookAtObjectsOf("Ada", [this](CDialog& dialog, CListCtrl& list) {
    // A reply about another member's objects, arriving while Ada's dialog is open, must not add a
    // row to it.
    model.ParseObjectMessage("l09m7fffffff0109o0000002a0103NAM05Chair");
    EXPECT_THAT(dialog.GetWindowText(), testing::EndsWith("Objects of Member Ada"));
    EXPECT_THAT(Rows(list), ElementsAre("Gift"));
    SaveScreenshot(dialog, "member_objects");
    CloseWindow(dialog);
  });
  LookAtObjectsOf("Ada", [&](CDialog& dialog, CListCtrl& list) {
    EXPECT_THAT(Rows(list), ElementsAre("Gift"));
    ada->LeaveScene();
    Settle();
    EXPECT_FALSE(dialog.IsWindowVisible());
  });
}

TEST_F(Objects, AnActionOnAMembersObjectIsSentAndEndsTheDialog) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada");
  LookAtObjectsOf("Ada", [&](CDialog& dialog, CListCtrl& list) {
    // The reply bears Ada's own id, so Chair does join her list. Its one action has index 0, which
    // is the command chosen below.
    model.ParseObjectMessage("l09m" + CKorvoObjectMessage::FormatId(ada->id()) +
                             "0109o0000002a0203NAM05Chair04aBUY03Buy");
    ChooseForRow(list, "Chair", ObjectActionCommand(0));
    EXPECT_FALSE(dialog.IsWindowVisible());
  });
  EXPECT_THAT(sent, HasSubstr("A09o0000002a04aBUY03Buy"));
}

}  // namespace
}  // namespace korvo::test
