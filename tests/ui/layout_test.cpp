/*
 * Checks how the layout window divides its space: the loading strip, the chat and list panes, the
 * bar between them, the list columns and the 3D view. Most tests set a shell width, act on the
 * settings or the mouse, and compare pane widths in pixels. The bar takes 8 pixels in the normal
 * look, so the two panes share the window width less 8. Settings that change after Start take
 * effect only when the layout is told to apply them or is asked for a new mode.
 */
#include "platform/os/strings.h"
#include "tests/ui/layout_fixture.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class Layout : public LayoutTest {
 protected:
  // Narrower than the fixture's 1200: 750 less the bar's 8 leaves the 742 pixels that the tests
  // below count with.
  Layout() { shell.MoveWindow(0, 0, 750, 320); }

  static CKorvoSplitterBar& Bar() { return *FindWindow<CKorvoSplitterBar>(); }
  std::string LoadingPicture() {
    // Valid only while the strip is the layout's first child; if another kind of window stands
    // there, the cast to a reference throws and the test fails.
    return dynamic_cast<CStatic&>(*layout->GetChildren().front()).GetBitmap().GetName();
  }
  void Resize(int width) {
    shell.MoveWindow(0, 0, width, 320);
    // The layout is fitted to the shell by hand, and the pumping lets the panes follow before they
    // are measured.
    layout->MoveWindow(shell.GetClientRect());
    Pump();
  }
  int BarLeft() { return layout->ScreenToClient(Bar().GetWindowRect()).left; }
  /** Of the chat and of the lists. */
  static std::pair<int, int> Widths() {
    return {ChatTabs().GetWindowRect().Width(), ListTabs().GetWindowRect().Width()};
  }
};

TEST_F(Layout, TheLoadingStripFollowsTheSessionAndGivesWayToThePanes) {
  CreateLayout();
  RunFor(10s);
  std::vector<std::string> pictures{LoadingPicture()};
  // A state ahead of the strip makes it jump there, as 2 gives picture 02 and 8 gives 08. A state
  // that repeats or lies behind moves it on by one: the second 2 gives 03, the second 8 gives 09,
  // and the 1 gives 10 and not 01.
  for (const int state : {2, 2, 8, 8, 1}) {
    Settings().SetInt("[User]loadState", state);
    RunFor(1500ms);
    pictures.push_back(LoadingPicture());
  }
  EXPECT_THAT(pictures, ElementsAre("loading_00", "loading_02", "loading_03", "loading_08", "loading_09",
                                    "loading_10"));
  // The panes have no width until the strip has run out, one step later.
  EXPECT_EQ(Widths(), std::pair(0, 0));
  RunFor(1500ms);
  EXPECT_FALSE(layout->IsLoading());
  EXPECT_EQ(Widths(), std::pair(350, 392));
}

TEST_F(Layout, OfflineThePanesAppearWithTheOfflineLine) {
  Settings().SetInt("[MultiUser]offline", 1);
  CreateLayout();
  // There is no login here: the request itself, with the offline setting on, has to end the
  // loading.
  model.RequestOpenSession(true);
  RunFor(4s);
  EXPECT_FALSE(layout->IsLoading());
  auto* history = FindWindowIn<CKorvoUIChatHistory>(*ChatTabs().GetCurrentChatWindow());
  ASSERT_NE(history, nullptr);
  EXPECT_THAT(history->GetWindowText(), testing::HasSubstr(Settings().GetString("[CommonString]offline")));
}

TEST_F(Layout, RightToLeftBothTabBarsStartAtTheRightAndTheLogoStandsBesideThem) {
  Settings().SetInt("[World Params]rightaligned", 1);
  ASSERT_TRUE(Start());
  Resize(1200);
  for (CTabCtrl* tabs : {static_cast<CTabCtrl*>(&ChatTabs()), static_cast<CTabCtrl*>(&ListTabs())}) {
    // The first tab must end within 4 pixels of the right edge.
    EXPECT_GT(tabs->GetItemRect(0).right, tabs->GetClientRect().right - 4);
  }
  EXPECT_GT(ListTabs().GetItemRect(0).left, ListTabs().GetItemRect(1).left);
  const std::vector<CWnd*> parts = ChatTabs().GetChildren();
  const auto logo =
      std::ranges::find_if(parts, [](CWnd* part) { return dynamic_cast<CStatic*>(part) != nullptr; });
  ASSERT_NE(logo, parts.end());
  EXPECT_FALSE((*logo)->GetWindowRect().IsRectEmpty());
  // The logo's rectangle is in screen coordinates and has to be converted before it is compared
  // with a tab's.
  EXPECT_LT(ChatTabs().ScreenToClient((*logo)->GetWindowRect()).right, ChatTabs().GetItemRect(0).left);
}

TEST_F(Layout, ThePanesFollowTheFrameSizesAtRunTime) {
  ASSERT_TRUE(Start());
  // The first number is the chat's percentage of 700 pixels, not of the 742 present: 30 gives 210
  // and 150 gives 1050. Exactly 100 fills the whole width, and text without a number counts as 0.
  // A negative or empty value keeps the split before it, so the order of the cases matters. The
  // huge value stops at 70000, which is 10000 percent.
  const std::tuple<const char*, int, int> cases[] = {
      {"0", 0, 742},  {"100", 742, 0},  {" 30,70", 210, 532}, {"-5", 210, 532},
      {"", 210, 532}, {"wide", 0, 742}, {"150", 1050, 0},     {"2000000000", 70000, 0},
  };
  for (const auto& [sizes, chat, lists] : cases) {
    Settings().SetString("[World Params]framesizes", sizes);
    layout->ApplyFrameSizes();
    EXPECT_EQ(Widths(), std::pair(chat, lists)) << sizes;
  }
}

TEST_F(Layout, TheBarIsDraggedWithinTheWindowAndThePanesFollowItsRelease) {
  ASSERT_TRUE(Start());
  // The bar's left edge goes to the pointer and stops at 0 and 742. The panes keep their widths
  // during the move and take the new split on release.
  for (const auto& [x, split] : {std::pair(500, 500), {2000, 742}, {-40, 0}}) {
    const auto before = Widths();
    MouseDown(Bar(), {4, 100});
    MouseMove(*layout, {x, 100});
    EXPECT_EQ(BarLeft(), split);
    EXPECT_EQ(Widths(), before);
    MouseUp(*layout, {x, 100});
    EXPECT_EQ(Widths(), std::pair(split, 742 - split));
  }
  // With the button up, moving the mouse no longer takes the bar along.
  MouseMove(*layout, {300, 100});
  EXPECT_EQ(BarLeft(), 0);
}

TEST_F(Layout, ThePanesKeepTheirSharesWhenTheWindowIsResized) {
  ASSERT_TRUE(Start());
  Resize(308);
  // The pane widths are 300 in all, so the starting share is one half. Releasing the bar at 200
  // makes it two thirds, which is 800 of the 1200 that the wider window offers.
  EXPECT_EQ(Widths(), std::pair(150, 150));
  MouseDown(Bar(), {4, 100});
  MouseUp(*layout, {200, 100});
  Resize(1208);
  EXPECT_EQ(Widths(), std::pair(800, 400));
}

TEST_F(Layout, AColumnKeepsItsShareUntilTheUserGivesItAWidth) {
  ASSERT_TRUE(Start());
  CKorvoUIList& groups = ShowList(kTabGroups);
  const auto columns = [&groups] { return std::pair(groups.GetColumnWidth(0), groups.GetColumnWidth(1)); };
  Resize(408);
  // The lists have half of 400, and the columns share those 200 pixels four to one. Once the first
  // is set to 120 it stays so, and in a pane of 500 the second takes the remaining 380.
  EXPECT_EQ(columns(), std::pair(160, 40));
  groups.SetColumnWidth(0, 120);
  Resize(1008);
  EXPECT_EQ(columns(), std::pair(120, 380));
}

TEST_F(Layout, TheViewPaneKeepsOneBridgeThatSuitsTheMode) {
  CreateLayout();
  CKorvo3dViewPane& pane = *CKorvo3dViewPane::GetInstance();
  // Returns the handle of the pane's only bridge, or kNoWindow. Comparing handles shows whether a
  // bridge was kept or made anew.
  const auto bridgeFor = [&](Mode3d mode) {
    layout->Set3dMode(mode);
    const std::vector<CWnd*> bridges = pane.GetChildren();
    EXPECT_LE(bridges.size(), 1U);
    return bridges.empty() ? kNoWindow : bridges.front()->GetSafeHwnd();
  };
  const HWND vrml = bridgeFor(Mode3d::kVrml);
  EXPECT_NE(pane.Get3dCtrl(), nullptr);
  // Asking for the mode already in use must not rebuild the bridge.
  EXPECT_EQ(bridgeFor(Mode3d::kVrml), vrml);
  const HWND viscape = bridgeFor(Mode3d::kViscape);
  EXPECT_THAT(viscape, testing::Not(testing::AnyOf(vrml, kNoWindow)));
  EXPECT_EQ(pane.Get3dCtrl(), nullptr);

  // With this browser set, even a request for VRML keeps the other bridge.
  Settings().SetString("[MultiUser]use3DBrowser", "zenviewctrl");
  EXPECT_EQ(bridgeFor(Mode3d::kVrml), viscape);
  // Without a mode, the bridge stays while use3D is 0 and goes once use3D is 1.
  Settings().SetInt("[MultiUser]use3D", 0);
  EXPECT_EQ(bridgeFor(Mode3d::kNone), viscape);
  Settings().SetInt("[MultiUser]use3D", 1);
  EXPECT_EQ(bridgeFor(Mode3d::kNone), kNoWindow);
}

TEST_F(Layout, ThePlainLookTakesTheWorldsColours) {
  Settings().SetInt("[User]noDefLayout", 1);
  Settings().SetString("[World Params]panelbackrgb", "20,40,90");
  Settings().SetString("[World Params]paneltextrgb", "255,255,200");
  ASSERT_TRUE(Start());
  SaveScreenshot(shell, "layout-plain");
  // The plain bar is 2 pixels wide in place of 8.
  EXPECT_EQ(Bar().GetWindowRect().Width(), 2);
  EXPECT_EQ(PixelAt(Bar(), {1, 100}), RGB(20, 40, 90));
  EXPECT_EQ(PixelAt(*ListTabs().GetList(kTabAvatars), {100, 150}), RGB(20, 40, 90));
}

}  // namespace
}  // namespace korvo::test
