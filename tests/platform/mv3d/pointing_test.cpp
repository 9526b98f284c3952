/*
 * Plays the mouse over a rendered world and checks sensors, anchors and the menu. Tests aim at
 * fixed points of the window where the shapes appear, then read the sensors' events, or what heard
 * and eyes have collected. A sensor acts on what the pointer was last found over, so a press needs
 * a move before it.
 */
#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

class Pointing : public BrowserTest {
 protected:
  // A box at x = -2 appears here: near the origin 64 pixels make about one unit, so 130 are two.
  // kCorner is meant to hit nothing.
  static constexpr CPoint kLeftBox{kWidth / 2 - 130, kHeight / 2}, kCorner{5, 5};

  void Drag(CPoint by) {
    test::MouseMove(window, kMiddle);
    test::MouseDown(window, kMiddle);
    test::MouseMove(window, kMiddle + by);
    test::MouseUp(window, kMiddle + by);
    Settle();
  }
};

TEST_F(Pointing, TheLowestSensorIsLeftBeforeTheNextIsEntered) {
  Load(R"(DEF Outer TouchSensor {} Shape { geometry Box {} }
          Transform { translation -2 0 0 children [ DEF Inner TouchSensor {} Shape { geometry Box {} } ] })");
  for (const char* name : {"Outer", "Inner"}) Out(name, "isOver").advise(&recorder, nullptr);
  test::MouseMove(window, kMiddle);
  EXPECT_THAT(Get<Vec3>("Outer", "hitPoint_changed"), IsNear(0, 0, 1));
  test::MouseMove(window, kLeftBox);
  // Outer covers both boxes, but over the left one the lower sensor Inner takes its place, and
  // Outer's false has to come before Inner's true.
  EXPECT_TRUE(recorder.values == (std::vector<Value>{true, false, true}));

  test::MouseDown(window, kLeftBox);
  test::MouseMove(window, kCorner);
  test::MouseUp(window, kCorner);
  EXPECT_EQ(Get<double>("Inner", "touchTime"), 0) << "let go somewhere else";
  test::Click(window, kLeftBox);
  EXPECT_EQ(Get<double>("Inner", "touchTime"), Now());
  EXPECT_EQ(Get<double>("Outer", "touchTime"), 0);
}

TEST_F(Pointing, WhatMovesAwayOrIsHiddenIsNoLongerUnderThePointer) {
  Load(
      "DEF W Switch { whichChoice 0 choice Group { children [ DEF T TouchSensor {} LOD { range 20 level [ "
      "Shape { geometry Sphere {} } Group {} ] } ] } }");
  test::MouseMove(window, kMiddle);
  EXPECT_TRUE(Get<bool>("T", "isOver"));
  Set("W", "whichChoice", 7);
  // The mouse does not move again. The change in the scene alone must end isOver.
  Settle();
  EXPECT_FALSE(Get<bool>("T", "isOver"));
}

TEST_F(Pointing, OnlyTheWorldsAnchorsLeadAnywhere) {
  Load(R"(Viewpoint {} DEF Top Viewpoint { position 0 0 20 }
          Anchor { description "Hall" url ["" "hall.vtx"] parameter "sname=Hall" children Shape { geometry Box {} } }
          Transform { translation -2 0 0 children Anchor { url "#Top" description "Up" children Shape { geometry Box {} } } })");
  test::Click(window, kMiddle);
  test::Click(window, kLeftBox);
  Settle();
  // The empty url is skipped in favour of the next. The second click moves the eye to 20 units,
  // where the left box has shrunk towards the centre and away from the pointer, hence the last
  // empty status.
  EXPECT_THAT(heard, ElementsAre("status Hall", "anchor Hall hall.vtx sname=Hall", "status ", "status Up",
                                 "status "));
  EXPECT_EQ(eyes.back(), (Vec3{0, 0, 20}));

  Load("");
  heard.clear();
  AddGuest("Anchor { url \"http://x.invalid/\" children Shape { geometry Box {} } }");
  test::Click(window, kMiddle);
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Pointing, DragSensorsFollowThePointerWithinTheirLimits) {
  Load("DEF D PlaneSensor { minPosition -9 0 maxPosition 9 0.5 } Shape { geometry Box {} }");
  Drag({64, -64});
  // 64 pixels to the right and up are one unit each, and maxPosition holds y at 0.5. The offset
  // keeps this, so the next drag starts from 1 and ends at 2.
  EXPECT_THAT(Get<Vec3>("D", "translation_changed"), IsNear(1, 0.5, 0));
  Drag({64, 0});
  EXPECT_THAT(Get<Vec3>("D", "offset"), IsNear(2, 0.5, 0));
  EXPECT_EQ(eyes.size(), 2u) << "dragging a sensor is no walk";

  for (const std::string sensor : {"CylinderSensor", "SphereSensor"}) {
    Load("DEF D " + sensor + " {} Shape { geometry Sphere {} }");
    Drag({32, 0});
    EXPECT_NEAR(Get<Rotation>("D", "rotation_changed").y, 1, 0.01) << sensor;
    // 32 pixels are half a unit on a sphere of radius 1, and asin(0.5) is 0.52.
    EXPECT_NEAR(Get<Rotation>("D", "rotation_changed").angle, 0.53, 0.03) << sensor;
  }
}

TEST_F(Pointing, TheClientCanTakeTheRightButtonFromTheMenu) {
  Load("Viewpoint { description \"Gate\" } Viewpoint { description \"Roof\" position 0 9 0 }");
  const NodePtr event = browser.GetEventOut("event_changed").getValue<NodePtr>();
  browser.GetEventOut("event_changed").advise(&recorder, nullptr);
  browser.GetEventIn("eventMask").setValue(kMouseUpEvents);
  // The answer has to be given while the event is being delivered, because the menu depends on it
  // as soon as the handlers are done.
  recorder.then = [&](const EventOut&) { event->getEventIn("returnValue").setValue(false); };
  test::RightClick(window, kMiddle);
  EXPECT_EQ(event->getEventOut("type").getValue<std::string>(), "mouseup");
  EXPECT_EQ(event->getEventOut("button").getValue<int>(), 2);

  recorder.then = nullptr;
  Save("mv3d.ini", "[Texts]\nfly=Voler\n");
  // This must be set before the click, since the menu is shown and answered within it. The ini
  // file replaces one text, and the others keep their defaults.
  test::OnNextMenu([](CMenu& menu) {
    EXPECT_THAT(test::MenuTexts(menu), ElementsAre("Gate", "Roof", "Back to Viewpoint", "-", "Walk", "Voler",
                                                   "Examine", "Headlight Off"));
    test::ChooseMenuItem(menu.GetMenuItem(1).id);
  });
  test::RightClick(window, kMiddle);
  Settle();
  EXPECT_EQ(browser.GetViewpoint(), "Roof");
}

TEST_F(Pointing, IndicesAreCheckedAgainAfterEachEvent) {
  Load(
      R"(DEF T TouchSensor {} Shape { geometry DEF F IndexedFaceSet { coordIndex [0 1 2] colorIndex [9 -5] normalIndex 99
            color Color { color 1 0 0 } coord DEF C Coordinate { point [-1 -1 0, 1 -1 0, 0 1 0] } } })");
  test::MouseMove(window, kMiddle);
  EXPECT_TRUE(Get<bool>("T", "isOver"));
  // Index 2 now points past the two remaining points, so there is no triangle left to hit. The
  // colour and normal indices were out of range from the start and did not prevent the first hit.
  Set("C", "point", MFVec3f{{-1, -1, 0}, {1, -1, 0}});
  Settle();
  EXPECT_FALSE(Get<bool>("T", "isOver"));
}

}  // namespace
}  // namespace korvo::mv3d
