// The whole client in the demo community: its page, its 3D view and its lists, worked with the mouse.

#include <gmock/gmock.h>

#include "host/page.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/http_server.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/ui/lists.h"
#include "tests/support/ui/memory.h"
#include "ui/lists/list_tab_ctrl.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using mv3d::Vec3;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Where the demo has them.
constexpr SharedObjectId kBalloonId = 1;
constexpr Vec3 kBalloon{3.4F, 2.05F, 1.6F};
constexpr Vec3 kPlazaGate{0, 1.9F, -17};
constexpr Vec3 kPlant{4.2F, 1, -1.5F};

std::string DemoRoot() { return os::DataDirectory() + "demo/"; }

server::Options DemoCommunity() {
  const std::string root = DemoRoot();
  std::string error;
  return {.root = root,
          .catalog = server::ParseCatalog(*os::ReadFile(root + server::kCatalogFile), error).value()};
}

class DemoTour : public testing::Test {
 protected:
  void SetUp() override {
    home.Write("mvpro.ini", "[Public Info]\nuserName=Me\n[Firewall]\nminPort=0\nmaxPort=0\n");
    page.MoveWindow(0, 0, 1200, 800);
    // The page blocks while it fetches its first file, which the test's network could not serve meanwhile.
    web.ServeDirectory(DemoRoot());
    for (const std::string file : {"plaza.vtx", "garden.vtx"}) {
      const std::string text = Replaced(*os::ReadFile(DemoRoot() + file), "%HOST%", "127.0.0.1");
      web.Serve('/' + file, Replaced(text, "%PORT%", std::to_string(network.port())));
    }
    page.Load(web.Url("/plaza.vtx"));
    ASSERT_TRUE(Reaches("plaza"));
    RunFor(5s);
  }

  static CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }
  static mv3d::BrowserWindow& View() { return *FindWindow<mv3d::BrowserWindow>(); }
  static CKorvoListTabCtrl& Tabs() { return *CKorvoListTabCtrl::GetInstance(); }
  static std::vector<std::string> Listed(ListTabKind kind) { return Rows(*Tabs().GetList(kind)); }

  /** Runs the clock, and the downloads, until `done` holds. */
  static bool Await(const std::function<bool()>& done) {
    return PumpUntil([&] {
      RunFor(25ms);
      return done();
    });
  }

  /** The place's world is shown, its chat joined and its objects listed. */
  static bool Reaches(const std::string& place) {
    return Await([&] {
      if (!CKorvoObjectList::GetObjectList() || !Tabs().GetList(kTabPublicObjects)) return false;
      return View().browser().GetWorldUrl().ends_with(place + ".wrl") && !Listed(kTabPublicObjects).empty() &&
             Model().TestHandleFlag(Model().GetPublicGroupKey(), kHandleMemberListKnown);
    });
  }

  static CKorvoUIList& Show(ListTabKind kind) {
    Click(Tabs(), Tabs().GetItemRect(Tabs().GetTabIndex(kind)).CenterPoint());
    if (kind == kTabOwnObjects) RunFor(1s);
    return *Tabs().GetList(kind);
  }

  static void GoTo(const std::string& place) {
    CKorvoUIList& places = Show(kTabPlaces);
    ASSERT_TRUE(Await([&] { return RowOf(places, place) >= 0; })) << place;
    DoubleClick(places, RowPoint(places, place));
    ASSERT_TRUE(Reaches(ToLower(place))) << place;
  }

  /** Chooses an action of the balloon by its label. */
  static void Choose(ListTabKind tab, const std::string& label) {
    CKorvoUIList& list = Show(tab);
    const auto actions = Model().GetHandleInfo(Model().FindHandle(kBalloonId))->actions;
    const auto action =
        std::find_if(actions.begin(), actions.end(), [&](auto& a) { return a.label == label; });
    ChooseInNextMenu(ObjectActionCommand(action - actions.begin()));
    RightClick(list, RowPoint(list, "Balloon"));
    RunFor(200ms);
  }

  /** Stands a few steps from a point, looking along -z and `down` radians below the horizon. */
  static CPoint LookAt(Vec3 point, float down = 0) {
    constexpr float kDistance = 3;
    const mv3d::NodePtr viewpoint = View().browser().CreateNode("Viewpoint");
    viewpoint->getEventIn("position")
        .setValue(Vec3{point.x, point.y + kDistance * std::sin(down), point.z + kDistance * std::cos(down)});
    viewpoint->getEventIn("orientation").setValue(mv3d::Rotation{1, 0, 0, -down});
    View().browser().AddNode(viewpoint);
    viewpoint->getEventIn("set_bind").setValue(true);
    RunFor(50ms);
    return View().GetClientRect().CenterPoint();
  }

  /** What the status bar says with the pointer on that point of the world. */
  std::string NameAt(Vec3 point) {
    MouseMove(View(), CPoint(1, 1));
    RunFor(400ms);
    page.SetStatusText("");
    MouseMove(View(), LookAt(point));
    RunFor(400ms);
    return page.GetStatusText();
  }

  bool BalloonComesTo(Vec3 point) {
    return PumpUntil([&] { return NameAt(point) == "Balloon"; });
  }

  FreshHome home;
  HttpServer web;
  TestNetwork network{DemoCommunity()};
  NetworkInLoop networkInLoop{network};
  host::Page page{host::Page::Kind::kDirect};
};

TEST_F(DemoTour, TheGateLeadsToTheGardenAndThePlaceListBack) {
  ASSERT_TRUE(PumpUntil([&] { return NameAt(kPlazaGate) == "Go to the Garden"; }));
  Click(View(), LookAt(kPlazaGate));
  ASSERT_TRUE(Reaches("garden"));
  RunFor(2s);
  EXPECT_THAT(Listed(kTabAvatars), UnorderedElementsAre("Me", "Objects"));
  EXPECT_THAT(Listed(kTabPublicObjects), ElementsAre("Plant"));

  GoTo("Plaza");
  RunFor(2s);
  EXPECT_THAT(Listed(kTabAvatars), UnorderedElementsAre("Me", "Guide", "Objects"));
  EXPECT_TRUE(BalloonComesTo(kBalloon));
}

TEST_F(DemoTour, AnObjectIsDraggedForAllToSeeAndFollowsTheMovesOfOthers) {
  TestMember ada(network, "Ada");
  ASSERT_TRUE(ada.Enter());
  ASSERT_TRUE(BalloonComesTo(kBalloon));
  Choose(kTabPublicObjects, "Move");
  RunFor(1s);
  const CPoint handle = LookAt({kBalloon.x + 0.5F, 0.1F, kBalloon.z}, 0.58F);
  const CPoint aside(handle.x + 200, handle.y);
  MouseMove(View(), handle);
  MouseDown(View(), handle);
  MouseMove(View(), aside);
  MouseUp(View(), aside);
  RunFor(2s);
  WorldPose moved;
  Model().GetObjectPosition(Model().FindHandle(kBalloonId), moved);
  EXPECT_GT(moved.x, kBalloon.x + 0.5);
  EXPECT_THAT(ada.Heard(), testing::Contains(HasSubstr(CKorvoObjectMessage::FormatPosition(moved))));

  ada.Say(ChatCommand("", CHATCMD_OBJREQUEST,
                      *CKorvoObjectMessage::SetAttributeRequest(kBalloonId, "POS", "6,1.75,3")));
  EXPECT_TRUE(BalloonComesTo({6, kBalloon.y, 3}));
}

TEST_F(DemoTour, AnObjectBouncesAndLeavesTheWorldWhenTakenOrDeleted) {
  ASSERT_TRUE(BalloonComesTo(kBalloon));
  Choose(kTabPublicObjects, "Bounce");
  EXPECT_EQ(NameAt({kBalloon.x, kBalloon.y + 1, kBalloon.z}), "Balloon");
  RunFor(3s);

  AnswerNextDialog(IDOK);
  Choose(kTabPublicObjects, "Take");
  RunFor(1s);
  EXPECT_EQ(NameAt(kBalloon), "");

  AnswerNextDialog(IDOK);
  Choose(kTabOwnObjects, "Drop");
  ASSERT_TRUE(BalloonComesTo(kBalloon)) << "it lands three steps ahead";

  AnswerNextDialog(IDOK);
  Choose(kTabPublicObjects, "Delete");
  RunFor(1s);
  EXPECT_EQ(NameAt(kBalloon), "");
  EXPECT_THAT(Listed(kTabPublicObjects), ElementsAre("Gift"));
  EXPECT_THAT(Listed(kTabOwnObjects), IsEmpty());
}

TEST_F(DemoTour, FiftyChangesOfPlaceLeaveNothingBehind) {
  constexpr int kWarmUpTrips = 3;
  constexpr int kRoundTrips = 25;
  // Room for what does grow a little with each change: the toolkit keeps a name for each look of a styled
  // control that it has drawn, and every place recolours the chat and the lists; the download cache keeps
  // each place's file.
  constexpr std::int64_t kAllowance = 512 << 10;
  // Counted in the Garden: once its plant can be pointed at, all of it is there, whereas the Plaza goes
  // on fetching the avatars of its wardrobe for a while. The community server lives in this process too,
  // and remembers each member's requests for a few minutes: after a longer rest it holds those of the
  // rest alone, the same each time.
  const auto settledBytes = [this] {
    EXPECT_TRUE(PumpUntil([&] { return NameAt(kPlant) == "Plant"; }));
    RunFor(4min);
    return AllocatedBytes();
  };
  const auto toTheGarden = [] {
    ASSERT_NO_FATAL_FAILURE(GoTo("Garden"));
    ASSERT_THAT(Listed(kTabPublicObjects), ElementsAre("Plant"));
    ASSERT_THAT(Listed(kTabAvatars), UnorderedElementsAre("Me", "Objects"));
  };
  std::int64_t before = 0;
  for (int trip = -kWarmUpTrips; trip < kRoundTrips; ++trip) {
    ASSERT_NO_FATAL_FAILURE(toTheGarden());
    if (trip == 0) before = settledBytes();
    ASSERT_NO_FATAL_FAILURE(GoTo("Plaza"));
    ASSERT_THAT(Listed(kTabPublicObjects), ElementsAre("Balloon", "Gift"));
    ASSERT_THAT(Listed(kTabAvatars), UnorderedElementsAre("Me", "Guide", "Objects"));
  }
  ASSERT_NO_FATAL_FAILURE(toTheGarden());
  EXPECT_THAT(Listed(kTabPlaces), ElementsAre("Plaza", "Garden"));
  const std::int64_t growth = settledBytes() - before;
  RecordProperty("growth", std::to_string(growth));
  EXPECT_LT(growth, kAllowance);
}

}  // namespace
}  // namespace korvo::test
