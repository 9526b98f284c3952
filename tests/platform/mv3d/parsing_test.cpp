/*
 * Checks how VRML text becomes nodes: values, unknown parts, limits, cycles and the scope of
 * prototypes. Load makes a text the world, AddGuest adds one as a guest, and CreateVrmlFromString
 * parses one without adding it and gives a null result when it refuses. The results are read back
 * through the nodes' events.
 */
#include "platform/os/strings.h"
#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

using Parsing = BrowserTest;

std::string Repeated(const std::string& text, int times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

TEST_F(Parsing, ReadsEachKindOfValue) {
  // Each text becomes the default of a prototype's field and is read back from an instance. A #
  // inside quotes starts no comment, while the one after the rotation runs to its line end. Commas
  // count as space, and a list of one needs no brackets.
  const struct {
    std::string type, text;
    Value value;
  } cases[] = {
      {"SFBool", "TRUE", true},
      {"SFInt32", "-0x10", -16},
      {"SFFloat", "+.5e1", 5.f},
      {"SFTime", "1700000000.125", 1700000000.125},
      {"SFString", R"("a \"b\" \\ # c")", R"(a "b" \ # c)"s},
      {"SFRotation", "0 1 0, 3 # turned\n", Rotation{0, 1, 0, 3}},
      {"SFImage", "2 1 4 0xFF0000FF 7", Image{2, 1, 4, {static_cast<std::int32_t>(0xFF0000FF), 7}}},
      {"MFVec2f", "[1 2, 3 4,]", MFVec2f{{1, 2}, {3, 4}}},
      {"MFColor", "1 0 0", MFColor{{1, 0, 0}}},
      {"MFString", "[]", MFString{}},
  };
  for (const auto& each : cases) {
    const NodePtr node = Child(
        browser.CreateVrmlFromString("PROTO P [exposedField " + each.type + " x " + each.text + "] {} P {}"));
    ASSERT_TRUE(node) << each.type;
    EXPECT_TRUE(node->getEventOut("x").value() == each.value) << each.type;
  }
}

TEST_F(Parsing, SkipsUnknownNodesFieldsAndRoutes) {
  Load(R"(DEF S Sound { source AudioClip { url "}" } }
          DEF T Transform { glow 1 2 3 tags ["a"] odd TRUE part Odd { a [ {} ] } translation 4 5 6
                            children [ USE S USE Nobody Group {} ] }
          ROUTE S.x TO T.translation  ROUTE T.translation TO T.rotation)");
  // The parser has to find where each unknown field ends, whatever its values. The translation
  // after them would be lost if it skipped too little or too much.
  EXPECT_EQ(Get<Vec3>("T", "translation"), (Vec3{4, 5, 6}));
  // The unknown Sound defines no S and Nobody is not defined either, so the Group is the one child
  // left.
  EXPECT_EQ(Out("T", "children").getSize(), 1u);
  EXPECT_TRUE(Set("T", "translation", Vec3{1, 1, 1}));
}

TEST_F(Parsing, RefusesBrokenAndBoundlessTexts) {
  // Each prototype holds two of the one before, so P39 would unfold to 2^39 Groups from a short
  // text. It must be refused without being built.
  std::string doubling = "PROTO P0 [] { Group {} }";
  for (int i = 1; i < 40; ++i)
    doubling += Format("PROTO P%d [] { Group { children [ P%d {} P%d {} ] } }", i, i - 1, i - 1);
  for (const std::string& text : {
           "Transform { translation 1 2 }"s,
           "Transform { translation nan 0 0 }"s,
           "Transform { translation -inf 0 0 }"s,
           "Group { children ["s,
           "WorldInfo { title \"open }"s,
           "PixelTexture { image 100000 100000 3 0 }"s,
           Repeated("Group { children ", 100'000),
           Repeated("PROTO P [] { ", 100'000),
           doubling + "P39 {}",
       }) {
    EXPECT_FALSE(browser.CreateVrmlFromString(text)) << text.substr(0, 60);
  }
}

TEST_F(Parsing, NothingCanContainItself) {
  Load(
      "PROTO P [] { Group { children P {} } } P {} DEF A Group { children [ DEF B Group { children USE A } ] "
      "}");
  // USE A inside A would close a circle, so it is dropped while the rest loads. The events below
  // try the same afterwards and must be refused.
  EXPECT_EQ(Out("B", "children").getSize(), 0u);
  EXPECT_FALSE(Set("B", "addChildren", MFNode{browser.GetNode("A")}));
  EXPECT_FALSE(Set("B", "children", MFNode{browser.GetNode("B")}));
}

TEST_F(Parsing, AGuestThatMultipliesByUseDoesNotHideTheNextGuest) {
  Load("");
  // N59 reaches this box along 2^59 paths. It lies 50 units to the side, so a search for what is
  // under the pointer gains nothing by following them, and must still get to the next guest's
  // sensor.
  std::string text = "DEF N0 Transform { translation 50 0 0 children Shape { geometry Box {} } }";
  for (int i = 1; i < 60; ++i)
    text += Format("DEF N%d Group { children [ USE N%d USE N%d ] }", i, i - 1, i - 1);
  AddGuest(text);
  const NodePtr sensor = Child(AddGuest("TouchSensor {} Shape { geometry Box {} }"));
  test::MouseMove(window, kMiddle);
  EXPECT_TRUE(sensor->getEventOut("isOver").getValue<bool>());
}

TEST_F(Parsing, PrototypesStayInTheirScope) {
  Load("PROTO Thing [exposedField SFInt32 n 1] { PROTO Inner [] { Group {} } Group {} }");
  const NodePtr own = Child(AddGuest("PROTO Thing [exposedField SFInt32 n 2] { Group {} } Thing {}"));
  EXPECT_EQ(own->getEventOut("n").getValue<int>(), 2);
  // The guest's Thing has not replaced the world's, whose n is 1. The last check is the other
  // direction: a guest does not see the world's prototypes.
  EXPECT_EQ(Child(browser.CreateVrmlFromString("Thing {}"))->getEventOut("n").getValue<int>(), 1);
  EXPECT_EQ(browser.CreateNode("Thing")->getType(), "Thing");
  EXPECT_FALSE(browser.CreateNode("Inner"));
  EXPECT_FALSE(Child(AddGuest("Thing {}")));
}

TEST_F(Parsing, InstancesHaveTheirOwnBodiesLinkedByIs) {
  Load(R"(PROTO Mover [ exposedField SFVec3f at 1 0 0  eventIn SFFloat go  eventOut SFVec3f arrived
                        exposedField MFNode children Group {} ] {
            DEF T Transform { translation IS at  children IS children }
            DEF I PositionInterpolator { key [0 1] keyValue [0 0 0, 10 0 0] set_fraction IS go value_changed IS arrived }
            ROUTE I.value_changed TO T.set_translation }
          DEF A Mover {} DEF B Mover { at 2 0 0 })");
  Set("A", "go", 0.5f);
  EXPECT_EQ(Get<Vec3>("A", "arrived"), (Vec3{5, 0, 0}));
  // The interpolator's value also goes by the route to translation, which is tied to at, so the
  // instance's own field follows. B keeps its 2 0 0 because its body is separate.
  EXPECT_EQ(Get<Vec3>("A", "at_changed"), (Vec3{5, 0, 0}));
  EXPECT_EQ(Get<Vec3>("B", "at"), (Vec3{2, 0, 0}));
  EXPECT_NE(Child(browser.GetNode("A")), Child(browser.GetNode("B")));
}

}  // namespace
}  // namespace korvo::mv3d
