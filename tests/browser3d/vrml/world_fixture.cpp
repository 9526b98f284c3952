/*
 * Gives the 3D tests a world to enter and the means to act in it. ServeWorld wraps a test's nodes
 * in prototypes of the zone, event and object interfaces, and Enter serves such a world, opens the
 * browser, starts the bridge and logs in. Tests that study the start call these steps one by one.
 * Two clocks matter: downloads and the server run in real time, while glides and delays follow the
 * simulated time that RunFor moves.
 */
#include "tests/browser3d/vrml/world_fixture.h"

namespace korvo::test {
namespace {

// Most fields are exposed, so that a test can both play the world's part and see what arrives.
constexpr char kPrototypes[] = R"(
PROTO Zone [
  exposedField MFNode avatars []  eventIn MFNode addAvatars  eventIn MFNode removeAvatars
  exposedField MFNode objects []  eventIn MFNode addObjects  eventIn MFNode removeObjects
  exposedField MFNode avatarLOD []  exposedField MFFloat avatarRange []
  exposedField MFNode events []  exposedField MFNode events_added []  exposedField MFNode events_removed []
  exposedField SFFloat beamToDistance 0
  exposedField SFString myAvatarURL ""  exposedField SFString myAvatarName ""
  exposedField MFString sendToChat []  exposedField MFString sendToMyChat []
  exposedField MFString groupChatName []  exposedField MFString groupChat []  exposedField MFString groupChatAvatar []
  exposedField SFInt32 myAvatarGestureToServer 0  exposedField SFInt32 myAvatarGestureFromServer 0
] {
  Group {}
  Group { children IS avatars addChildren IS addAvatars removeChildren IS removeAvatars }
  Group { children IS objects addChildren IS addObjects removeChildren IS removeObjects }
}
PROTO Event [
  exposedField SFString name ""
  exposedField SFBool boolToServer FALSE            exposedField SFBool boolFromServer FALSE
  exposedField SFColor colorToServer 0 0 0          exposedField SFColor colorFromServer 0 0 0
  exposedField SFFloat floatToServer 0              exposedField SFFloat floatFromServer 0
  exposedField SFInt32 int32ToServer 0              exposedField SFInt32 int32FromServer 0
  exposedField SFRotation rotationToServer 0 0 1 0  exposedField SFRotation rotationFromServer 0 0 1 0
  exposedField SFString stringToServer ""           exposedField SFString stringFromServer ""
  exposedField SFTime timeToServer 0                exposedField SFTime timeFromServer 0
  exposedField SFVec2f vec2fToServer 0 0            exposedField SFVec2f vec2fFromServer 0 0
  exposedField SFVec3f vec3fToServer 0 0 0          exposedField SFVec3f vec3fFromServer 0 0 0
] { Group {} }
PROTO SharedObject [
  exposedField SFString name ""  exposedField SFString id ""  exposedField MFNode children []
  exposedField SFVec3f translation 0 0 0  exposedField SFRotation rotation 0 1 0 0
  exposedField SFBool startMove FALSE  exposedField SFVec3f newPosition 0 0 0
  eventOut SFTime touchTime  eventOut SFBool isOver
] {
  Group { children [
    TouchSensor { touchTime IS touchTime isOver IS isOver }
    Transform { translation IS translation rotation IS rotation children IS children }
  ] }
}
NavigationInfo { type "FLY" }
DEF Start Viewpoint { position 0 1.75 10 }
)";

}  // namespace

// The options go to the server before any window exists. The browser is not opened here, since
// some tests start without one.
WorldTest::WorldTest(server::Options options) : ClientTest(std::move(options)) {
  frame.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &shell);
}

// The order counts: prototypes must come before their use, and the zone stands last so that it can
// USE nodes that the test has defined, as in "events USE Gate".
std::string WorldTest::ServeWorld(const std::string& path, const std::string& nodes,
                                  const std::string& zone) {
  return Serve(path, kPrototypes + nodes + "\nDEF SharedZone Zone {" + zone + "}");
}

void WorldTest::OpenBrowser() { view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame); }

// Needs no open browser; the bridge looks for one itself and connects when it appears.
void WorldTest::StartBridge() {
  bridge = std::make_unique<CKorvo3dCtrl>(&shell);
  EXPECT_TRUE(bridge->Init());
}

void WorldTest::Enter(const std::string& nodes, const std::string& zone) {
  // The address must be set before the bridge starts. Login waits until the zone is there, so that
  // members and objects find a world to be placed in.
  Settings().SetString("[Server]3dscene", ServeWorld("/worlds/plaza.wrl", nodes, zone));
  OpenBrowser();
  StartBridge();
  EXPECT_TRUE(Await([this] { return Zone() != nullptr; }));
  EXPECT_TRUE(LogIn());
}

// Moves the clock by 10 ms for each failed look and not at all once the condition holds, so the
// time checks that follow start close to the event.
bool WorldTest::Await(const std::function<bool()>& done) {
  return PumpUntil([&done] {
    if (!done()) RunFor(10ms);
    return done();
  });
}

// A member without a known position must not be shown, so the count is compared before and after
// the first move. It returns with the avatar in place, possibly still the default, because the
// model may be loading.
std::unique_ptr<TestMember> WorldTest::Meet(const std::string& name, const std::string& modelUrl, Vec3 at) {
  const std::size_t before = Avatars().size();
  auto member = AddMember(name, {.definition = modelUrl});
  EXPECT_THAT(Avatars(), SizeIs(before)) << "nobody appears before their position is known";
  member->MoveTo(at.x, at.y, at.z);
  EXPECT_TRUE(RunUntil([&] { return Avatars().size() > before; })) << name;
  return member;
}

// Searches depth first and returns the first match or null. It follows grouping fields alone, so a
// Shape is found but not its geometry, and it relies on Get giving an empty list for a field that
// a node lacks.
NodePtr WorldTest::Find(const MFNode& nodes, std::string_view type) {
  for (const NodePtr& node : nodes) {
    if (node->getType() == type) return node;
    for (const char* field : {"children_changed", "choice", "level"}) {
      if (NodePtr found = Find(Get<MFNode>(node, field), type)) return found;
    }
  }
  return nullptr;
}

// The start viewpoint looks along -z from 0 1.75 10, so the middle of the window meets whatever
// stands at x = 0 and eye height, as Ada at z = 5 and the lamp at z = 4 do. The 400 ms let the
// hover take effect.
void WorldTest::PointAtMiddle() {
  browser().MovePointer(kWidth / 2, kHeight / 2);
  RunFor(400ms);
}

void WorldTest::PointAtNothing() {
  browser().MovePointer(1, 1);
  RunFor(400ms);
}

// Returns whether the browser would show its own menu, which is false when the bridge has offered
// one. The 100 ms count towards any interval that a test measures between clicks.
bool WorldTest::ClickButton(mv3d::Button button) {
  browser().PressButton(button);
  const bool ownMenu = browser().ReleaseButton(button);
  RunFor(100ms);
  return ownMenu;
}

}  // namespace korvo::test
