/*
 * Runs the demo that is delivered with the program, its own world, catalog and avatars, against a
 * server rooted in the demo folder. One test logs in, waits for the guide and both objects, and
 * then works the lamp, the door and the wardrobe.
 */
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "tests/browser3d/vrml/world_fixture.h"

namespace korvo::test {
namespace {

// A missing catalog file or one that does not parse ends in value() on an empty result, so the
// fixture fails before any test step.
server::Options DemoServer() {
  const std::string root = os::DataDirectory() + "demo/";
  std::string error;
  return {.root = root,
          .catalog = server::ParseCatalog(os::ReadFile(root + server::kCatalogFile).value(), error).value()};
}

class Demo3d : public WorldTest {
 protected:
  Demo3d() : WorldTest(DemoServer()) {}

  bool AwaitTrace(std::string_view text) {
    return Await([&] { return Contains(Trace(), text); });
  }
};

TEST_F(Demo3d, ThePlazaHasItsGuideItsObjectsALampForEverybodyAndAWardrobe) {
  StartTracing();
  Settings().SetString("[Server]3dscene", network.Url("worlds/plaza.wrl"));
  OpenBrowser();
  StartBridge();
  ASSERT_TRUE(LogIn());
  model.RequestSceneObjectList();
  for (const char* news : {"replace avatar Guide", "onobjectadded o00000001", "onobjectadded o00000002"})
    ASSERT_TRUE(AwaitTrace(news)) << news;
  // Checked after all three arrivals, so that errors from their loading are already in the trace.
  EXPECT_THAT(Trace(), Not(::testing::ContainsRegex("url error|could not access|failed (to|for)")));

  const auto ada = AddMember("Ada");
  ada->Say(ChatCommand("", CHATCMD_GESTURE, "lamp\r1\rTRUE"));
  Set(Node("DoorSwitch"), "toggle", GetTimeSeconds());
  Set(Zone(), "chooseAvatar", "/avatars/painter.wrl"s);
  Settle();
  EXPECT_EQ(Get<std::int32_t>(Node("Bulb"), "whichChoice"), 1);
  EXPECT_NEAR(std::abs(Get<mv3d::Rotation>(Node("Door"), "rotation").angle), 1.9, 0.01);
  EXPECT_THAT(ada->Heard(), ::testing::Contains(HasSubstr("door")));
  EXPECT_THAT(shell.pickedAvatars, ElementsAre(network.Url("avatars/painter.wrl")));
}

}  // namespace
}  // namespace korvo::test
