// The whole client in its page, with the plan in the browser's place.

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

class ViscapePlace : public TestWithParam<host::Page::Kind> {
 protected:
  static constexpr char kTown[] = "http://worlds.invalid/town.svr Town";

  void SetUp() override {
    home.Write("mvpro.ini", "[Public Info]\nuserName=Me\n[Firewall]\nminPort=0\nmaxPort=0\n");
    ASSERT_TRUE(ada.Enter(kTown));
    ada.MoveTo(-2, 1.75F, 3);
    page.Load(home.Write("town.vtx", Format("server 127.0.0.1\nport %d\nscene town.vtx\nsname Town\n"
                                            "3dscene http://worlds.invalid/town.svr\nuseversionserver 0\n",
                                            network.port())));
    ASSERT_TRUE(Happens([] { return IsAdaAt(-2, 3); }));
  }

  static CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }
  static viscape::BrowserWindow* View() { return FindWindow<viscape::BrowserWindow>(); }
  static const viscape::Plan& Plan() { return View()->GetPlan(); }
  static void ClickAt(const viscape::Spot& spot) {
    Click(*View(), Plan().PointOf(spot, View()->GetClientRect()));
  }

  /** Null unless exactly one is shown. */
  static const viscape::Marker* Marker() {
    if (View() == nullptr) return nullptr;
    std::vector<const viscape::Marker*> shown;
    for (const auto& [id, marker] : Plan().markers)
      if (marker.shown) shown.push_back(&marker);
    return shown.size() == 1 ? shown[0] : nullptr;
  }

  static bool IsAdaAt(double x, double z) { return Marker() && Marker()->spot.DistanceTo({x, z}) < 0.01; }

  bool AdaSeesMeAt(double x, double z) {
    return Happens([&] {
      const auto at = ada.PositionOf("Me");
      return at && viscape::Spot{(*at)[0], (*at)[2]}.DistanceTo({x, z}) < 0.01;
    });
  }

  FreshHome home;
  TestNetwork network;
  NetworkInLoop networkInLoop{network};
  TestMember ada{network, "Ada", {.definition = "http://models.invalid/ada.svc"}};
  host::Page page{GetParam()};
};

TEST_P(ViscapePlace, MembersSeeEachOtherMoveGestureSwitchTheLampAndLeave) {
  RunFor(20s);  // until the lists have replaced the loading picture
  ada.MoveTo(-4, 1.75F, 4);
  EXPECT_TRUE(Happens([] { return IsAdaAt(-4, 4); }));
  ada.Say(ChatCommand("waves", CHATCMD_TEXTGESTURE, "8"));
  EXPECT_TRUE(Happens([] { return Marker()->gesture == 8; }));
  SaveScreenshot(page, "viscape_place");
  EXPECT_TRUE(Happens([] { return !Marker()->gesture; }));

  ClickAt(Marker()->spot);
  EXPECT_EQ(ListTabs::Get()->GetSelectedHandle(ListTabKind{}),
            Model().FindHandleByName("Ada", kHandleAvatar));
  ClickAt({2, 5});
  EXPECT_TRUE(AdaSeesMeAt(2, 5));
  Focus(*View());
  for (int turn = 0; turn < 9; ++turn) PressKey(VK_LEFT);
  for (int stride = 0; stride < 4; ++stride) PressKey(VK_UP);
  EXPECT_TRUE(AdaSeesMeAt(2, 4));

  ClickAt(viscape::kLampSpot);
  RunFor(1s);
  EXPECT_THAT(ada.Heard(), testing::Contains(ChatCommand("", CHATCMD_GESTURE, "lamp\r\n8\r\n1")));
  ada.Say(ChatCommand("", CHATCMD_GESTURE, "lamp\r8\r0"));
  EXPECT_TRUE(Happens([] { return !Plan().lampLit; }));

  ada.LogOut();
  EXPECT_TRUE(Happens([] { return Marker() == nullptr; }));
}

TEST_P(ViscapePlace, GoingToAVrmlPlaceAndBackSwapsViewAndBridge) {
  const std::string garden = home.Write("garden.wrl", "#VRML V2.0 utf8\n");
  for (int round = 0; round < 2; ++round) {
    Model().OpenLink(garden + " Garden");
    ASSERT_TRUE(Happens([] { return FindWindow<mv3d::BrowserWindow>()->IsWindowVisible(); }));
    EXPECT_FALSE(View()->IsWindowVisible() || FindWindow<CKorvoVisCtrl>());
    EXPECT_TRUE(FindWindow<CKorvo3dCtrl>());

    Model().OpenLink(kTown);
    ASSERT_TRUE(Happens([] { return IsAdaAt(-2, 3); }));
    EXPECT_TRUE(View()->IsWindowVisible());
    EXPECT_FALSE(FindWindow<mv3d::BrowserWindow>()->IsWindowVisible() || FindWindow<CKorvo3dCtrl>());
  }
}

TEST_P(ViscapePlace, AWorldOpenedInTheViewTakesTheUserToItsPlace) {
  const std::string harbour = "http://worlds.invalid/harbour.svr";
  Shell::Current()->ShowDocument(harbour, "World");
  EXPECT_TRUE(Happens([&] { return Model().GetHandleName(Model().GetCurrentSceneKey()) == harbour; }));
  EXPECT_EQ(Plan().world, harbour);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ViscapePlace, Values(host::Page::Kind::kDirect, host::Page::Kind::kPlugIn));

}  // namespace
}  // namespace korvo::test
