// The whole client in its page, with the plan in the browser's place. The plan is seen as the user sees
// it, by its colours where it draws things, and heard as a client hears it, by its messages.

#include "host/page.h"

#include <gmock/gmock.h>

#include "browser3d/viscape/vis_ctrl.h"
#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/strings.h"
#include "platform/viscape/browser_window.h"
#include "tests/browser3d/viscape/run_until.h"
#include "tests/support/session/client_fixture.h"

namespace korvo::test {
namespace {

using namespace testing;
using namespace std::chrono_literals;

/** Asks the view for its world as the bridge does, once the first frame is due, and keeps the answer.
 *  The view serves one client, so the bridge loses it to this one for good. */
class WorldAsker : public CWnd {
 public:
  explicit WorldAsker(CWnd& view) : view_(view.GetSafeHwnd()) {
    On(viscape::Message().OnBeforeFirstFrame, &WorldAsker::OnBeforeFirstFrame);
    On(WM_COPYDATA, &WorldAsker::OnCopyData);
    CreateMessageWindow();
    korvo::SendMessage(view_, viscape::Message().StartConnection, GetSafeHwnd());
  }
  ~WorldAsker() override { korvo::SendMessage(view_, viscape::Message().EndConnection, GetSafeHwnd()); }
  WorldAsker(const WorldAsker&) = delete;
  WorldAsker& operator=(const WorldAsker&) = delete;

  std::optional<std::string> world;

 private:
  bool OnBeforeFirstFrame() {
    korvo::SendMessage(view_, viscape::Message().GetWorld);
    return true;
  }

  bool OnCopyData(HWND, const COPYDATASTRUCT& data) {
    const auto text = viscape::ReadText(data);
    if (data.dwData != viscape::kWorldName || !text) return false;
    world = *text;
    return true;
  }

  const HWND view_;
};

class ViscapePlace : public TestWithParam<host::Page::Kind> {
 protected:
  static constexpr char kTown[] = "http://worlds.invalid/town.svr Town";

  // The plan's colours: a member's figure beside its face, a lamp's bulb, and a gesture's label.
  static constexpr COLORREF kMember = RGB(0xe0, 0x7b, 0x39);
  static constexpr CPoint kBesideTheFace = {-6, 0};
  static constexpr COLORREF kBulb = RGB(0xe3, 0xe6, 0xe8), kLitBulb = RGB(0xff, 0xd2, 0x3f);
  static constexpr CPoint kBulbMiddle = {0, -3};
  static constexpr COLORREF kGestureLabel = RGB(255, 236, 170);
  static constexpr int kFigureRadius = 12, kLabelReach = 60;

  void SetUp() override {
    home.Write("mvpro.ini", "[Public Info]\nuserName=Me\n[Firewall]\nminPort=0\nmaxPort=0\n");
    ASSERT_TRUE(ada.Enter(kTown));
    ada.MoveTo(-2, 1.75F, 3);
    page.Load(home.Write("town.vtx", Format("server 127.0.0.1\nport %d\nscene town.vtx\nsname Town\n"
                                            "3dscene http://worlds.invalid/town.svr\nuseversionserver 0\n",
                                            network.port())));
    ASSERT_TRUE(Happens([&] { return ShowsMemberAt({-2, 3}); }));
  }

  static CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }
  static viscape::BrowserWindow* View() { return FindWindow<viscape::BrowserWindow>(); }

  /** Where the view draws a spot, with the user where the other member last saw her. */
  CPoint PointOf(const viscape::Spot& spot) const {
    return viscape::Plan{.viewer = me}.PointOf(spot, View()->GetClientRect());
  }
  COLORREF ColourAt(const viscape::Spot& spot, CPoint offset) {
    return PixelAt(*View(), PointOf(spot) + offset);
  }
  void ClickAt(const viscape::Spot& spot) { Click(*View(), PointOf(spot)); }

  bool ShowsMemberAt(const viscape::Spot& spot) {
    return View() != nullptr && ColourAt(spot, kBesideTheFace) == kMember;
  }
  bool ShowsGestureAbove(const viscape::Spot& spot) {
    for (int up = kFigureRadius; up < kLabelReach; ++up)
      if (ColourAt(spot, {0, -up}) == kGestureLabel) return true;
    return false;
  }
  COLORREF Bulb() { return ColourAt(viscape::kLampSpot, kBulbMiddle); }

  /** Waits for Ada to see the user there, and from then on has the plan drawn around that spot. */
  bool AdaSeesMeAt(double x, double z) {
    const bool seen = Happens([&] {
      const auto at = ada.PositionOf("Me");
      return at && viscape::Spot{(*at)[0], (*at)[2]}.DistanceTo({x, z}) < 0.01;
    });
    if (seen) me = {x, z};
    return seen;
  }

  FreshHome home;
  TestNetwork network;
  NetworkInLoop networkInLoop{network};
  TestMember ada{network, "Ada", {.definition = "http://models.invalid/ada.svc"}};
  host::Page page{GetParam()};
  viscape::Spot me = viscape::Plan{}.viewer;
};

TEST_P(ViscapePlace, MembersSeeEachOtherMoveGestureSwitchTheLampAndLeave) {
  RunFor(20s);  // until the lists have replaced the loading picture
  const viscape::Spot adasSpot = {-4, 4};
  ada.MoveTo(-4, 1.75F, 4);
  EXPECT_TRUE(Happens([&] { return ShowsMemberAt(adasSpot); }));
  ada.Say(ChatCommand("waves", CHATCMD_TEXTGESTURE, "8"));
  EXPECT_TRUE(Happens([&] { return ShowsGestureAbove(adasSpot); }));
  SaveScreenshot(page, "viscape_place");
  EXPECT_TRUE(Happens([&] { return !ShowsGestureAbove(adasSpot); }));

  ClickAt(adasSpot);
  EXPECT_EQ(ListTabs::Get()->GetSelectedHandle(ListTabKind{}),
            Model().FindHandleByName("Ada", kHandleAvatar));
  ClickAt({2, 5});
  EXPECT_TRUE(AdaSeesMeAt(2, 5));
  Focus(*View());
  for (int turn = 0; turn < 9; ++turn) PressKey(VK_LEFT);
  for (int stride = 0; stride < 4; ++stride) PressKey(VK_UP);
  EXPECT_TRUE(AdaSeesMeAt(2, 4));
  EXPECT_TRUE(ShowsMemberAt(adasSpot));

  EXPECT_EQ(Bulb(), kBulb);
  ClickAt(viscape::kLampSpot);
  EXPECT_EQ(Bulb(), kLitBulb);
  RunFor(1s);
  EXPECT_THAT(ada.Heard(), testing::Contains(ChatCommand("", CHATCMD_GESTURE, "lamp\r\n8\r\n1")));
  ada.Say(ChatCommand("", CHATCMD_GESTURE, "lamp\r8\r0"));
  EXPECT_TRUE(Happens([&] { return Bulb() == kBulb; }));

  ada.LogOut();
  EXPECT_TRUE(Happens([&] { return !ShowsMemberAt(adasSpot); }));
}

TEST_P(ViscapePlace, GoingToAVrmlPlaceAndBackSwapsViewAndBridge) {
  const std::string garden = home.Write("garden.wrl", "#VRML V2.0 utf8\n");
  for (int round = 0; round < 2; ++round) {
    Model().OpenLink(garden + " Garden");
    ASSERT_TRUE(Happens([] { return FindWindow<mv3d::BrowserWindow>()->IsWindowVisible(); }));
    EXPECT_FALSE(View()->IsWindowVisible() || FindWindow<CKorvoVisCtrl>());
    EXPECT_TRUE(FindWindow<CKorvo3dCtrl>());

    Model().OpenLink(kTown);
    ASSERT_TRUE(Happens([&] { return ShowsMemberAt({-2, 3}); }));
    EXPECT_TRUE(View()->IsWindowVisible());
    EXPECT_FALSE(FindWindow<mv3d::BrowserWindow>()->IsWindowVisible() || FindWindow<CKorvo3dCtrl>());
  }
}

TEST_P(ViscapePlace, AWorldOpenedInTheViewTakesTheUserToItsPlace) {
  const std::string harbour = "http://worlds.invalid/harbour.svr";
  Shell::Current()->ShowDocument(harbour, "World");
  EXPECT_TRUE(Happens([&] { return Model().GetHandleName(Model().GetCurrentSceneKey()) == harbour; }));

  const WorldAsker asker(*View());
  ASSERT_TRUE(Happens([&] { return asker.world.has_value(); }));
  EXPECT_EQ(*asker.world, harbour);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ViscapePlace, Values(host::Page::Kind::kDirect, host::Page::Kind::kPlugIn));

}  // namespace
}  // namespace korvo::test
