/*
 * Sends events into a live scene and checks what comes out, covering fields, lists, routes,
 * interpolators, time sensors and the lifetime of nodes. A test typically loads or builds a scene,
 * advises the shared recorder on an eventOut, sends values with Set or setValue and compares what
 * was recorded. Set works at once, while anything that depends on time needs test::RunFor to move
 * the clock before it is read.
 */
#include <limits>

#include "platform/win/application.h"
#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

using Events = BrowserTest;

// An exposed field answers to its bare name and to its set_ or _changed form. A plain field such
// as bboxSize gives no event, and addChildren exists as an eventIn alone.
TEST_F(Events, FieldsAnswerToTheirNamesAndTakeOnlyTheirType) {
  const NodePtr node = browser.CreateNode("Transform");
  EXPECT_TRUE(node->getEventIn("scale") && node->getEventIn("set_scale"));
  EXPECT_TRUE(node->getEventOut("scale") && node->getEventOut("scale_changed"));
  EXPECT_FALSE(node->getEventIn("bboxSize") || node->getEventOut("addChildren") ||
               node->getEventIn("nothing"));
  EXPECT_FALSE(node->getEventIn("scale").setValue(1.f));
  // The type is right here, but a NaN component is refused too. The next line proves that neither
  // refused value touched the field.
  EXPECT_FALSE(node->getEventIn("scale").setValue(Vec3{std::numeric_limits<float>::quiet_NaN(), 1, 1}));
  EXPECT_EQ(node->getEventOut("scale").getValue<Vec3>(), (Vec3{1, 1, 1}));
  EXPECT_EQ(browser.CreateNode("TouchSensor")->getEventOut("touchTime").getType(), FieldType::kSFTime);
}

TEST_F(Events, SettingOneValueGrowsTheListAndIsAnEventEachTime) {
  Load("DEF L LOD {}");
  Out("L", "range").advise(&recorder, nullptr);
  // Both names lead to one field, so advising the recorder twice must still give one record per
  // event, and one unadvise under either name must end it.
  Out("L", "range_changed").advise(&recorder, nullptr);
  const EventIn range = browser.GetNode("L")->getEventIn("set_range");
  range.set1Value(1, 5.f);
  range.set1Value(1, 5.f);
  range.set1Value(0, 2.f);
  Out("L", "range").unadvise(&recorder);
  range.set1Value(2, 9.f);
  // Index 1 of an empty list fills index 0 with zero. The second, identical set is recorded as
  // well, and the 9 is missing because it came after unadvise.
  EXPECT_TRUE(recorder.values == (std::vector<Value>{MFFloat{0, 5}, MFFloat{0, 5}, MFFloat{2, 5}}));
}

TEST_F(Events, AnEventInWithoutAValueForgetsItsLastList) {
  Load(
      "PROTO Zone [eventIn MFNode add eventIn MFNode remove exposedField MFNode all []] {"
      "  Group { addChildren IS add removeChildren IS remove children IS all } } DEF Z Zone {}");
  const NodePtr zone = browser.GetNode("Z"), a = browser.CreateNode("Group"), b = browser.CreateNode("Group");
  // Each call must send a list of one node. If the eventIn kept its last list, writing index 0
  // would work on old contents. The second a is already a child, so the group stays a, b.
  for (const NodePtr& node : {a, b, a}) zone->getEventIn("add").set1Value(0, node);
  EXPECT_THAT(Get<MFNode>("Z", "all"), ElementsAre(a, b));
  zone->getEventIn("remove").set1Value(0, a);
  EXPECT_THAT(Get<MFNode>("Z", "all"), ElementsAre(b));
}

TEST_F(Events, LoopsEndAmongRoutesAndThroughAnObserver) {
  Load(
      "DEF A Transform {} DEF B Transform {} ROUTE A.translation TO B.translation ROUTE B.translation TO "
      "A.translation");
  Out("B", "translation").advise(&recorder, nullptr);
  Set("A", "translation", Vec3{1, 2, 3});
  EXPECT_EQ(recorder.values.size(), 1u);

  // The observer sets A again from within its own notification, which would recurse without end if
  // nothing cut the loop. Reaching the next check is half the test; the count shows that the
  // observer's own event did get through.
  recorder.then = [&](const EventOut& source) { Set("A", "translation", source.value()); };
  Set("A", "translation", Vec3{4, 5, 6});
  EXPECT_GT(recorder.values.size(), 2u);
  Out("B", "translation").unadvise(&recorder);
}

TEST_F(Events, AnAvatarGlidesAndIsRestartedInMidFlight) {
  const NodePtr root = browser.CreateVrmlFromString(
      "#VRML V2.0 utf8\nSwitch { choice [ DEF TRANS Transform { children [ TouchSensor {},\n"
      "DEF TIME TimeSensor { enabled TRUE cycleInterval 0.7 },\n"
      "DEF POSPOLATOR PositionInterpolator { key [ 0 0.5 1] keyValue [0 0 0, 0 0 0, 0 0 0] },\n"
      "CullGroup { children[ LOD {}] }\n] } ]\n whichChoice 0 }\n"
      "ROUTE TIME.fraction_changed TO POSPOLATOR.set_fraction \n ROUTE POSPOLATOR.value_changed TO "
      "TRANS.set_translation \n");
  browser.AddNode(root);
  const NodePtr transform = Child(Child(root), 0, "choice_changed"), timer = Child(transform, 1);
  ASSERT_EQ(Child(Child(transform, 3))->getType(), "LOD");
  const auto x = [&] { return transform->getEventOut("translation").getValue<Vec3>().x; };
  const auto glide = [&](float from, float to, double delay) {
    // The middle key value is the mean of both ends, so the movement is even: after 350 ms of the
    // 0.7 s cycle, a glide from 0 to 7 stands at 3.5.
    Child(transform, 2)
        ->getEventIn("set_keyValue")
        .setValue(MFVec3f{{from, 0, 0}, {(from + to) / 2, 0, 0}, {to, 0, 0}});
    timer->getEventIn("set_startTime").setValue(Now() + delay);
    // A stopTime equal to startTime does not cut the new cycle short. Sent in this order to a
    // running timer, the pair restarts it from fraction 0, which is why the second glide reaches
    // 13.5 after 350 ms.
    timer->getEventIn("set_stopTime").setValue(Now() + delay);
  };

  glide(0, 7, 0);
  test::RunFor(350ms);
  EXPECT_NEAR(x(), 3.5, 0.2);
  glide(10, 17, 0);
  test::RunFor(350ms);
  EXPECT_NEAR(x(), 13.5, 0.2);
  test::RunFor(1s);
  EXPECT_EQ(x(), 17);

  // The last of a crowd is told to start later than it is told to move again.
  for (const float expected : {17.f, 23.f, 23.f}) {
    // The first call finds the timer at rest, so x waits at 17 for the delay. A repeated call
    // starts the glide at once in spite of its delay: 300 of 700 ms is 3/7 of the way from 20 to
    // 27, which is 23.
    glide(20, 27, 2);
    test::RunFor(300ms);
    EXPECT_NEAR(x(), expected, 0.2);
  }
  test::RunFor(1s);
  EXPECT_EQ(x(), 27);
  EXPECT_FALSE(TimeToNextTimer()) << "a world at rest needs no timer";
}

TEST_F(Events, AFieldTakesTenThousandRoutesEachOnce) {
  constexpr int kTransforms = 20'000;
  std::string text = "DEF P PositionInterpolator { key [0 1] keyValue [0 0 0, 0 1 0] } Group { children [";
  std::string routes;
  for (int index = 0; index < kTransforms; ++index) {
    text += " DEF X" + std::to_string(index) + " Transform {}";
    routes += " ROUTE P.value_changed TO X" + std::to_string(index) + ".set_translation";
  }
  // The last route repeats the first and must not deliver a second event to X0. Of the 20,000
  // others the first 10,000 count, so X9999 moves and X10000 stays at the origin.
  Load(text + " ] }" + routes + " ROUTE P.value_changed TO X0.set_translation");
  Out("X0", "translation").advise(&recorder, nullptr);
  ASSERT_TRUE(Set("P", "set_fraction", 1.f));
  EXPECT_EQ(recorder.values.size(), 1u);
  EXPECT_EQ(Get<Vec3>("X9999", "translation"), (Vec3{0, 1, 0}));
  EXPECT_EQ(Get<Vec3>("X10000", "translation"), (Vec3{0, 0, 0}));
  Out("X0", "translation").unadvise(&recorder);
}

TEST_F(Events, ATimeSensorLoopsStopsAndIgnoresAnEarlyRestart) {
  Load("DEF Old TimeSensor {} DEF T TimeSensor { cycleInterval 2 }");
  // With its default startTime of 0 and no loop, this sensor's one cycle is long past, so it must
  // not fire on loading.
  EXPECT_EQ(Get<float>("Old", "fraction_changed"), 0);
  Out("T", "isActive").advise(&recorder, nullptr);
  Set("T", "loop", true);
  Set("T", "startTime", Now());
  test::RunFor(2500ms);
  EXPECT_NEAR(Get<float>("T", "fraction_changed"), 0.25, 0.02);
  // A new startTime is ignored while the sensor runs. After 3 s in all, the 2 s cycle stands at
  // 0.5; a restart would give 0.25.
  Set("T", "startTime", Now());
  Set("T", "loop", false);
  test::RunFor(500ms);
  EXPECT_NEAR(Get<float>("T", "fraction_changed"), 0.5, 0.02);
  test::RunFor(5s);
  EXPECT_EQ(Get<float>("T", "fraction_changed"), 1);

  Set("T", "startTime", Now());
  Set("T", "stopTime", Now() + 1);
  test::RunFor(5s);
  // The stop comes 1 s into a 2 s cycle. The narrow tolerance demands the fraction of the stop
  // time itself, not of a later frame.
  EXPECT_NEAR(Get<float>("T", "fraction_changed"), 0.5, 0.001);
  EXPECT_TRUE(recorder.values == (std::vector<Value>{true, false, true, false}));
}

TEST_F(Events, InterpolatorsBlendAndSurviveUnevenLists) {
  Load(R"(DEF Turn OrientationInterpolator { key [0 1] keyValue [0 1 0 0.2, 0 1 0 6] }
          DEF Morph CoordinateInterpolator { key [0 1] keyValue [0 0 0, 1 1 1, 2 0 0, 3 3 3] }
          DEF Short ScalarInterpolator { key [0 0.1 0.2 1] keyValue [1 2] }
          DEF Empty ColorInterpolator { key [0 1] })");
  for (const char* name : {"Turn", "Morph", "Short", "Empty"}) EXPECT_TRUE(Set(name, "set_fraction", 0.5f));
  // An angle of 6 is the same turn as -0.283, so the midpoint with 0.2 is -0.0416, or 0.0416 about
  // the opposite axis. A plain mean would give 3.1.
  EXPECT_NEAR(Get<Rotation>("Turn", "value_changed").angle, 0.0416, 0.001) << "the short way round";
  EXPECT_EQ(Get<MFVec3f>("Morph", "value_changed"), (MFVec3f{{1, 0, 0}, {2, 2, 2}}));
  // Fraction 0.5 lies between keys 0.2 and 1, which have no values of their own, so the last value
  // stands in.
  EXPECT_EQ(Get<float>("Short", "value_changed"), 2);
}

TEST_F(Events, NodesNestedToAnyDepthAreShownAndFreed) {
  Load("");
  NodePtr top = browser.CreateNode("Group");
  browser.AddNode(top);
  browser.AddNode(top);
  NodePtr bottom = top;
  for (int i = 0; i < 10'000; ++i) {
    const NodePtr next = browser.CreateNode("Group");
    bottom->getEventIn("addChildren").set1Value(0, next);
    bottom = next;
  }
  Settle();
  // The exchange drops the test's own reference to the deepest node, so that after top.reset() the
  // weak pointer tells whether the whole chain was freed.
  const std::weak_ptr<Node> last = std::exchange(bottom, nullptr);
  EXPECT_TRUE(browser.RemoveNode(top));
  EXPECT_FALSE(browser.RemoveNode(top));
  top.reset();
  EXPECT_TRUE(last.expired());
}

TEST_F(Events, TheWindowPublishesTheBrowserAndSaysWhenItCloses) {
  CMV3DDispatch dispatch;
  ASSERT_TRUE(dispatch.AttachDispatch(ParamAs<IUnknown*>(window.GetProp(kBrowserProperty))));
  Load("DEF T Transform {}");
  const EventIn field = dispatch->GetNode("T")->getEventIn("scale");
  window.DestroyWindow();
  EXPECT_THAT(heard, ElementsAre("open  "));
  // The client still holds the field and the dispatch, so the scene must outlive its window.
  EXPECT_TRUE(field.setValue(Vec3{2, 2, 2}));
}

}  // namespace
}  // namespace korvo::mv3d
