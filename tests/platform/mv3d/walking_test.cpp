/*
 * Moves a viewer through small worlds and checks where the eyes end up, which shows how walking
 * deals with walls, steps, speed and bound viewpoints. Enter builds a floor with the viewer on it,
 * Walk applies a motion for a while, stops it and returns the last eye position. Other tests drive
 * the same movement by mouse and keys, or read what sensors and Collision nodes report about it.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/os/strings.h"
#include "platform/win/application.h"
#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

class Walking : public BrowserTest {
 protected:
  static std::string Block(const char* at, const char* size) {
    return Format("Transform { translation %s children Shape { geometry Box { size %s } } }", at, size);
  }

  // The floor is one unit thick and centred at y = -0.5, so its top is y = 0 and the eyes start
  // 1.6 above it. It ends 10 units from the start on each side.
  void Enter(const std::string& text, const char* orientation = "0 1 0 0") {
    Load(Format("Viewpoint { position 0 1.6 0 orientation %s }", orientation) + Block("0 -0.5 0", "20 1 20") +
         text);
  }

  Vec3 Walk(std::chrono::milliseconds time, const Motion& motion = {.forward = 1}) {
    browser.SetMotion(motion);
    // Motion lasts until it is replaced, so it is cleared before the second run, which lets the
    // viewer come to rest before the position is read.
    test::RunFor(time);
    browser.SetMotion({});
    test::RunFor(2s);
    return eyes.back();
  }
};

TEST_F(Walking, EndsWhereTheWorldAllows) {
  // Full forward motion covers three times the speed per second: 6 units in 2 seconds at speed 1,
  // and 18 at speed 3, beyond the floor's end at -10 and without a fall. The default avatar keeps
  // 0.25 from a wall and climbs up to 0.75, so it stops at -2.75 before a wall at -3, mounts the
  // step of 0.5 and is held by the table of 1.
  const struct {
    std::string what, text;
    Vec3 end;
  } cases[] = {
      {"open ground", "", {0, 1.6f, -6}},
      {"a thin wall", Block("0 1 -3", "9 2 0.001"), {0, 1.6f, -2.75f}},
      {"a table", Block("0 0.5 -3.5", "9 1 1"), {0, 1.6f, -2.75f}},
      {"a step", Block("0 0.25 -6", "9 0.5 6"), {0, 2.1f, -6}},
      {"a curtain", "Collision { collide FALSE children " + Block("0 1 -3", "9 2 1") + "}", {0, 1.6f, -6}},
      {"a proxy",
       "Collision { proxy " + Block("0 1 -4.5", "9 2 1") + " children " + Block("0 1 -2", "9 2 1") + "}",
       {0, 1.6f, -3.75f}},
      {"running at a wall", "NavigationInfo { speed 500 }" + Block("0 1 -3", "9 2 0.001"), {0, 1.6f, -2.75f}},
      {"past the edge", "NavigationInfo { speed 3 }", {0, 1.6f, -18}},
      {"a tall viewer", "NavigationInfo { avatarSize [0.25 3 0.75] }", {0, 3, -6}},
      {"no navigation", "NavigationInfo { type \"NONE\" }", {0, 1.6f, 0}},
  };
  for (const auto& each : cases) {
    Enter(each.text);
    const Vec3 end = Walk(2s);
    EXPECT_NEAR(end.y, each.end.y, 0.01) << each.what;
    // The tolerance grows with the distance, 0.15 for 6 units, and is zero where the viewer must
    // not move at all.
    EXPECT_NEAR(end.z, each.end.z, 0.025 * std::abs(each.end.z)) << each.what;
    EXPECT_FALSE(TimeToNextTimer()) << each.what;
  }
}

TEST_F(Walking, SlidesAlongAWallWhichReportsTheBump) {
  Enter("DEF Wall Collision { children " + Block("0 1 -1.5", "20 2 1") + "}", "0 1 0 0.785");
  // At 45 degrees the 6 units split into 4.24 sideways and 4.24 ahead. The wall's face at z = -1
  // stops the second part at -0.75, while the first must be kept whole.
  const Vec3 end = Walk(2s);
  EXPECT_NEAR(end.x, -4.24, 0.15);
  EXPECT_NEAR(end.z, -0.75, 0.01);
  EXPECT_GT(Get<double>("Wall", "collideTime"), 0);
}

TEST_F(Walking, AGuestWallsNobodyIn) {
  Enter("");
  AddGuest(Block("0 1 -3", "9 9 1"));
  // An ordinary block here would stop the viewer at -2.25, so passing -5 means walking through the
  // guest.
  EXPECT_LT(Walk(2s).z, -5);
}

TEST_F(Walking, ByMouseAndByKeys) {
  Enter("");
  test::MouseDown(window, kMiddle);
  test::MouseMove(window, kMiddle + CPoint(0, -114));
  test::RunFor(1s);
  test::MouseUp(window, kMiddle);
  Settle();
  EXPECT_NEAR(eyes.back().z, -3, 0.1);

  test::RunFor(1s);
  test::Focus(window);
  test::PressKey(VK_HOME);
  Settle();
  EXPECT_THAT(eyes.back(), IsNear(0, 1.6, 0));

  const auto hold = [](int key, Qt::KeyboardModifiers modifiers) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, modifiers);
      QApplication::sendEvent(QApplication::focusWidget(), &event);
      test::RunFor(1s);
    }
  };
  hold(Qt::Key_Right, Qt::AltModifier);
  EXPECT_NEAR(eyes.back().x, 3, 0.1);
  hold(Qt::Key_Left, {});
  // From x = 3 to -4.5 is 7.5 units in one second, where a plain walk covers 3, so Shift must have
  // sped it up.
  hold(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_NEAR(eyes.back().x, -4.5, 0.2);
}

TEST_F(Walking, ViewpointsStackCarryAndBeam) {
  Load(
      "DEF A Viewpoint {} DEF Lift Transform { translation 5 0 0 children DEF B Viewpoint { position 0 1 0 } "
      "}");
  Set("B", "set_bind", true);
  Settle();
  EXPECT_FALSE(Get<bool>("A", "isBound"));
  Set("Lift", "translation", Vec3{5, 4, 0});
  Settle();
  // A bound viewpoint carries its viewer along: the lift's (5, 4, 0) plus the viewpoint's own (0,
  // 1, 0).
  EXPECT_THAT(eyes.back(), IsNear(5, 5, 0));
  Set("B", "set_bind", false);
  Settle();
  EXPECT_EQ(browser.GetViewpoint(), "A");
  EXPECT_THAT(eyes.back(), IsNear(0, 0, 10));

  const NodePtr beam = browser.CreateNode("Viewpoint");
  browser.AddNode(beam);
  // The second round binds a viewpoint that is bound already and has the same position; it must
  // still bring back a viewer who has walked away.
  for (int time = 0; time < 2; ++time) {
    beam->getEventIn("set_position").setValue(Vec3{7, 2, 7});
    beam->getEventIn("set_bind").setValue(true);
    Settle();
    EXPECT_THAT(eyes.back(), IsNear(7, 2, 7));
    Walk(1s);
  }
}

TEST_F(Walking, IsSensedByProximityAndVisibility) {
  // The proximity box spans z from -4 to -8, so the first walk ends inside it at -6 and the second
  // leaves it. The other box, at z = -3, is then behind the viewer.
  Enter(R"(Transform { translation 0 0 -6 children [ DEF Near ProximitySensor { size 4 9 4 } ] }
           DEF Seen VisibilitySensor { center 0 1.6 -3 size 0.5 0.5 0.5 })");
  EXPECT_FALSE(Get<bool>("Near", "isActive"));
  EXPECT_TRUE(Get<bool>("Seen", "isActive"));
  const Vec3 end = Walk(2s);
  EXPECT_THAT(Get<Vec3>("Near", "position_changed"), IsNear(0, 1.6, end.z + 6));
  EXPECT_FALSE(Get<bool>("Seen", "isActive"));
  Walk(2s);
  EXPECT_GT(Get<double>("Near", "exitTime"), Get<double>("Near", "enterTime"));
}

TEST_F(Walking, WithoutGlTheViewSaysWhyItIsEmpty) {
  Enter("");
  int ink = 0;
  // Any pixel that differs from the corner counts as writing, so the wording and font of the
  // message are free.
  for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
    ink += test::PixelAt(window, {x, kHeight / 2 + 8}) != test::PixelAt(window, {1, 1});
  }
  EXPECT_GT(ink, 0);
  test::SaveScreenshot(window, "view_without_gl");
}

}  // namespace
}  // namespace korvo::mv3d
