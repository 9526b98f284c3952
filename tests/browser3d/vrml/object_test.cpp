/*
 * Checks the shared objects of a place: how they are shown, moved, changed, taken, dropped and
 * picked. The fixture serves a lamp as object 12 and has Ada in the same place as a witness.
 * Requests leave through the model or the lamp's own fields, and their effect is read from the
 * scene nodes, from what Ada hears or from the trace.
 */
#include "tests/browser3d/vrml/world_fixture.h"

namespace korvo::test {
namespace {

constexpr char kModel[] = R"(
PROTO Lamp [
  exposedField SFString name ""  exposedField SFString action ""
  exposedField MFString attributesFromServer []  exposedField MFString attributesToServer []
  exposedField SFBool boolToServer FALSE  exposedField SFBool boolFromServer FALSE
] { Shape { geometry Box {} } }
Lamp {})";

// Put into VRML text unescaped, this would end the string and the node and open an Anchor. The
// tests expect it back letter for letter.
constexpr char kHostileName[] = R"(La"mp\" } Anchor {)";
/** The object that is tested is the twelfth, whose number differs in decimal and hexadecimal. */
constexpr SharedObjectId kLampId = 12;

// A base class and not a member: bases are built in the order of declaration, so the model server
// already runs when Catalog() is called for WorldTest's constructor.
struct ModelServer {
  server::Options Catalog() {
    // Eleven entries for another place come first, so that the lamp gets number 12. It reads
    // o00000012 as the node's id and 0000000c in the object messages.
    std::vector<server::ObjectEntry> objects(kLampId - 1, {.name = "Other", .place = "Elsewhere"});
    objects.push_back({.name = kHostileName,
                       .place = "Plaza",
                       .url = models.Serve("/lamp.wrl", "#VRML V2.0 utf8\n"s + kModel),
                       .position = "0,1.75,4,0,1,0,0"});
    return {.catalog = {.objects = std::move(objects)}};
  }

  HttpServer models;
};

class Objects3d : private ModelServer, public WorldTest {
 protected:
  Objects3d() : WorldTest(Catalog()) {
    Enter();
    ada = AddMember("Ada");
    model.RequestSceneObjectList();
    AwaitLamp();
  }

  /** As a list does. Until then, the model announces each change of the object as new. */
  void MarkListed() { model.ClearHandleFlag(Key(), kHandleObjectNotListed); }

  // Waits for the download of the model, then lets the clock go on so that the fields are filled
  // in too.
  void AwaitLamp() {
    EXPECT_TRUE(Await([this] { return Lamp() != nullptr; }));
    Settle();
  }
  void Act(const char* action) {
    model.SendObjectRequest(*CKorvoObjectMessage::ActionRequest(kLampId, action, ""));
  }

  ModelKey Key() const { return model.FindHandle(kLampId); }
  NodePtr Holder() { return Find(Objects(), "SharedObject"); }
  NodePtr Lamp() { return Find(Objects(), "Lamp"); }

  std::unique_ptr<TestMember> ada;
};

TEST_F(Objects3d, StandInTheWorldUnderTheirNameAndAreSeenUpTo40) {
  EXPECT_EQ(Get<std::string>(Holder(), "name"), kHostileName);
  EXPECT_EQ(Get<std::string>(Holder(), "id"), "o00000012");
  EXPECT_EQ(Get<std::string>(Lamp(), "name"), kHostileName);
  EXPECT_THAT(Get<Vec3>(Holder(), "translation"), IsAt(0, 1.75, 4));
  EXPECT_THAT(Get<mv3d::MFFloat>(Find(Objects(), "LOD"), "range"), ElementsAre(40));

  model.ParseObjectMessage("l01p0109o000000630203NAM03Spy03WRL12file:///etc/ab.wrl");
  Settle();
  ASSERT_THAT(Objects(), SizeIs(2));
  // An object whose model lies in a local file still gets its holder, but no Inline that would
  // load it.
  EXPECT_FALSE(Find({Objects()[1]}, "Inline"));
}

TEST_F(Objects3d, AreMovedByTheUserAndFollowTheMovesOfOthers) {
  Act("aMOV");
  Settle();
  EXPECT_TRUE(Get<bool>(Holder(), "startMove"));
  // Plays the part of the world, which answers startMove with the place that the user chose. The
  // model must take it over and pass it on to Ada.
  Set(Holder(), "newPosition", Vec3{3, 1.75, -2});
  Settle();
  WorldPose pose;
  model.GetObjectPosition(Key(), pose);
  EXPECT_THAT(pose, IsAt(3, 1.75, -2));
  EXPECT_THAT(ada->Heard(), ::testing::Contains(HasSubstr(CKorvoObjectMessage::FormatPosition(pose))));

  ada->Say(ChatCommand("", CHATCMD_OBJREQUEST,
                       *CKorvoObjectMessage::SetAttributeRequest(kLampId, "POS", "7,1,2,0,1,0,1")));
  Settle();
  EXPECT_THAT(Get<Vec3>(Holder(), "translation"), IsAt(7, 1, 2));
  EXPECT_EQ(Get<mv3d::Rotation>(Holder(), "rotation").angle, 1);
}

TEST_F(Objects3d, ExchangeAttributesAndActionsWithTheirModel) {
  StartTracing();
  MarkListed();
  // The first request is accepted in lower case and written as 03COL03red, with two hexadecimal
  // digits for each length. These reach 255 at most, so the value of 256 characters is dropped and
  // "red" stays.
  Set(Lamp(), "attributesToServer", MFString{"set", "COL", "red"});
  Set(Lamp(), "attributesToServer", MFString{"SET", "COL", std::string(256, 'x')});
  model.GetHandleInfo(Key())->action3d = "a3DFlash";
  Settle();
  EXPECT_THAT(Get<MFString>(Lamp(), "attributesFromServer"), ElementsAre("COL", "red"));
  EXPECT_EQ(Get<std::string>(Lamp(), "action"), "a3DFlash");
  EXPECT_THAT(Trace(), HasSubstr("VRML: request object attributes S09o0000000c03COL03red \n"));
  EXPECT_THAT(Trace(), HasSubstr("request dropped"));
}

TEST_F(Objects3d, TakeTheirSharedEventAlongAndCanComeBackAtOnce) {
  const NodePtr first = Lamp();
  // Nothing runs between taking and dropping, so the removal of the old node and the arrival of
  // the new one overlap. The wait allows for a moment without any lamp.
  Act("aTAK");
  Act("aDRO");
  ASSERT_TRUE(Await([&] { return Lamp() && Lamp() != first; }));
  EXPECT_THAT(Objects(), SizeIs(1));

  // An object's id is also the name of its shared event. It must reach the new lamp and no longer
  // the old one, which the test still holds.
  ada->Say(ChatCommand("", CHATCMD_GESTURE, "o00000012\r1\rTRUE"));
  Settle();
  EXPECT_TRUE(Get<bool>(Lamp(), "boolFromServer"));
  EXPECT_FALSE(Get<bool>(first, "boolFromServer"));

  Act("aDEL");
  Settle();
  EXPECT_THAT(Objects(), IsEmpty());
}

TEST_F(Objects3d, ArePickedOfferTheirMenuAreBeamedToAndSurviveARepeatedScene) {
  const NodePtr first = Lamp();
  model.NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, model.GetCurrentSceneKey(), kSent);
  AwaitLamp();
  EXPECT_NE(Lamp(), first);

  PointAtMiddle();
  EXPECT_EQ(shell.statusTexts.back(), kHostileName);
  ClickButton();
  EXPECT_EQ(lists.calls.back(), "ShowTab 2");
  // With the tab for public objects switched off, the browser's own menu is allowed (true); with
  // it on, the object's menu takes its place (false).
  for (const int listed : {0, 1}) {
    Settle();
    Settings().SetInt("[ListTabs]tabPublicObjView", listed);
    EXPECT_EQ(ClickButton(mv3d::Button::kRight), !listed);
  }
  EXPECT_EQ(lists.calls.back(), "ShowItemMenu 2");

  model.SendMessage(WM_KORVO_UI_LOCATE, Key());
  Settle();
  // The zone sets no beamToDistance here, and the user ends 3 units in front of the lamp: 4 + 3 =
  // 7.
  EXPECT_NEAR(ada->PositionOf("Me").value().at(2), 7, 0.1);
}

}  // namespace
}  // namespace korvo::test
