/*
 * Feeds shared object messages to the model, either through the test server or directly as text,
 * and checks which listeners hear of them and what the object records hold. Four listeners live as
 * long as the fixture, one for each kind of list, and Take empties one so that the next check sees
 * only newer notices. The last two tests call the message class alone, for writing requests and
 * reading positions.
 */
#include "tests/session/model_test.h"

namespace korvo::test {
namespace {

// Fields carry a two-digit length in front: "09o0000002a" is nine characters, the letter o and the
// id 0x2a. The counts have no length: "01" object, then "03" attributes, each a name and a value,
// such as "03NAM" and "05Chair". The attribute whose name starts with a small a is filed as an
// action.
constexpr char kChair[] = "l01p0109o0000002a0303NAM05Chair03WRL05c.wrl04aTAK04Take";

class SharedObjects : public ModelTest {
 protected:
  SharedObjects()
      : ModelTest({.catalog = {.objects = {{.name = "Balloon",
                                            .place = "Plaza",
                                            .url = "http://worlds.invalid/balloon.wrl",
                                            .position = "-3,1.75,0,0,1,0,0"}}}}) {}

  // The default id is the one in kChair.
  ModelKey Object(SharedObjectId id = 0x2a) const { return model.FindHandle(id); }

  RecordingListener world{kListenObjects3d};
  RecordingListener place{kListenPublicObjects};
  RecordingListener own{kListenOwnObjects};
  RecordingListener others{kListenMemberObjects};
};

TEST_F(SharedObjects, AreListedAndMovedThroughTheServiceAndGoWithTheScene) {
  Settings().SetInt("[ListTabs]tabPublicObjView", 0);
  Settings().SetInt("[ListTabs]tabPrivateObjView", 0);
  ASSERT_TRUE(LogIn());
  model.RequestSceneObjectList();
  Settle();
  // The catalog's only object gets id 1.
  const ModelKey balloon = Object(1);
  EXPECT_THAT(world.Take(), ElementsAre("new Balloon"));
  EXPECT_EQ(model.GetObjectWorldUrl(balloon), "http://worlds.invalid/balloon.wrl");

  const WorldPose tipped{.x = 1.5, .z = -2, .axisX = 1, .axisY = 0, .angle = 0.5};
  model.OnObjectMoved(balloon, tipped);
  Settle();
  WorldPose pose;
  EXPECT_EQ(model.GetObjectPosition(balloon, pose), 0);
  EXPECT_EQ(pose, tipped);

  // Drops the notices of the move, so that the first one left is that of the locate command.
  world.Take();
  Ask(WM_KORVO_UI_LOCATE, balloon);
  EXPECT_TRUE(world.notices.at(0).flags & kHandleLocate);
  EXPECT_THAT(sounds.files, ElementsAre("beam2.wav"));

  model.RequestCloseScene(false);
  // "changed" still stems from the locate command; closing the scene adds "gone" without any
  // pumping.
  EXPECT_THAT(world.Take(), ElementsAre("changed Balloon", "gone Balloon"));
  EXPECT_EQ(model.GetObjectPosition(balloon, pose), -1);
}

TEST_F(SharedObjects, StayFiledThroughMovesAndDeletesAndComeBackAsNew) {
  model.ParseObjectMessage(kChair);
  model.ClearHandleFlag(Object(), kHandleObjectNotListed);
  // Listing the same object again updates it: the notice is "changed", and the action is not filed
  // twice.
  model.ParseObjectMessage(kChair);
  EXPECT_EQ(model.GetHandleInfo(Object())->actions.size(), 1U);

  model.ParseObjectMessage("m01p09o0000002a");
  // No object has the id 0xff, so this adds no notice and the last one is still the chair's.
  // Moving is a flag of the notice only, not kept on the handle, and the public list does not hear
  // of it.
  model.ParseObjectMessage("m01p09o000000ff");
  EXPECT_EQ(world.notices.back().flags, kHandleObjectMoving);
  EXPECT_FALSE(model.TestHandleFlag(Object(), kHandleObjectMoving));

  // The unknown id comes first to show that it does not stop the deletion of the chair after it.
  model.ParseObjectMessage("d01p09o000000ff09o0000002a");
  EXPECT_THAT(model.GetHandleInfo(Object())->actions, IsEmpty());
  model.ParseObjectMessage(kChair);

  EXPECT_THAT(place.Take(), ElementsAre("new Chair", "changed Chair", "gone Chair", "new Chair"));
  EXPECT_THAT(world.Take(),
              ElementsAre("new Chair", "changed Chair", "changed Chair", "gone Chair", "new Chair"));
}

TEST_F(SharedObjects, TheScopeDecidesWhichListHears) {
  ASSERT_TRUE(LogIn());
  // Forgets what log-in itself announced.
  place.Take();
  const std::string me = CKorvoObjectMessage::FormatId(model.GetAvatarId(model.GetOwnAvatarKey()));
  // Without an owner, scope m means the user's own objects, and so does the user's own id in the
  // next message. Another id files the objects under that member. An unknown scope or an unknown
  // first letter files nothing, which is why id 5 stays unknown.
  model.ParseObjectMessage("l01m0102o10103NAM01A");
  model.ParseObjectMessage("l09m" + me + "0102o20103NAM01B");
  model.ParseObjectMessage("l09m0000beef0202o30103NAM01C02o40103NAM01D");
  model.ParseObjectMessage("l01x0102o50103NAM01E");
  model.ParseObjectMessage("q01p0102o50103NAM01E");

  EXPECT_THAT(own.Take(), ElementsAre("new A", "new B"));
  EXPECT_THAT(others.Take(), ElementsAre("new C", "new D"));
  EXPECT_THAT(place.Take(), IsEmpty());
  EXPECT_THAT(world.Take(), IsEmpty());
  EXPECT_EQ(model.GetHandleInfo(Object(3))->ownerId, "0000beef");
  EXPECT_EQ(Object(5), 0);
}

TEST_F(SharedObjects, ACutOffMessageIsAppliedAsFarAsItIsWhole) {
  const struct {
    std::string text;
    Texts announced;
    bool filed;
  } cases[] = {
      {"l01p", {}, false},
      {"l09p000", {}, false},
      {"l01p0109o00002a", {}, false},
      {"l01p0109o0000002a0203NAM05Chair09TP", {}, true},
      {"l01p0109o0000002a0103NAM09Chair", {"new Chair"}, true},
      {"l01p0209o0000002a0103NAM05Chair09o00", {"new Chair"}, true},
  };
  for (const auto& message : cases) {
    model.ParseObjectMessage(message.text);
    EXPECT_EQ(place.Take(), message.announced) << message.text;
    // Removing the handle both checks that it was filed and clears it for the next case, which
    // uses the same id.
    EXPECT_EQ(model.RemoveHandle(Object()), message.filed) << message.text;
  }
}

TEST_F(SharedObjects, CountsAreDecimalLengthsHexadecimalAndNineFurtherAttributesAreKept) {
  std::string text = "l01p0109o0000002a1303TPR080000ff0003CNT0600ff00";
  for (const char name : std::string("BCDEFGHI")) text += std::string("01") + name + "01x";
  model.ParseObjectMessage(text + "03CNT01703NAM10Sixteen letters!03WRL00");

  const CKorvoObjectRecord& record = *model.GetHandleInfo(Object());
  EXPECT_EQ(record.name, "Sixteen letters!");
  // The value 0000ff00 is read as hexadecimal and kept in decimal.
  EXPECT_EQ(record.GetAttribute("TPR"), "65280");
  EXPECT_EQ(record.GetAttribute("CNT"), "7");
  EXPECT_EQ(record.attributes.back().name, "H");
  EXPECT_EQ(record.GetAttribute("I"), "");
}

TEST_F(SharedObjects, AreDroppedInFrontOfTheUser) {
  WorldPose pose;
  EXPECT_EQ(model.GetMyPosition(pose), -1);
  ASSERT_TRUE(LogIn());
  model.SetMyPosition({.x = 1, .y = 2, .z = 3});
  EXPECT_EQ(model.GetMyPosition(pose), 0);
  // Three units further along z than the user, and turned by about half a circle.
  EXPECT_EQ(pose, (WorldPose{.x = 1, .y = 2, .z = 6, .angle = 3.14F}));
}

TEST(ObjectMessage, RequestsAreWrittenAsTheServiceReadsThem) {
  using Message = CKorvoObjectMessage;
  const std::string position = Message::FormatPosition({.x = 1.5, .z = -2, .angle = 3.14159F});
  EXPECT_EQ(Message::SetAttributeRequest(0x2a, "POS", position),
            "S09o0000002a03POS1b1.500,,-2.000,,1.000,,3.142");
  EXPECT_EQ(Message::ActionRequest(0x2a, "aTAK", "take"), "A09o0000002a04aTAK04take");
  EXPECT_EQ(Message::ListRequest(Message::Scope::kPublic, "", {"TPR", "CNT"}),
            "L01p03NAM03WRL03POS03TPR03CNT01a");
  EXPECT_EQ(Message::ListRequest(Message::Scope::kMember, "0000beef", {}), "L09m0000beef03NAM01a");
  // Two hexadecimal digits reach 255, so a value of 256 characters cannot be written and there is
  // no request.
  EXPECT_EQ(Message::SetAttributeRequest(1, "TXT", std::string(256, 'x')), std::nullopt);
}

TEST(ObjectMessage, APositionFieldWithoutAFiniteNumberKeepsItsDefault) {
  EXPECT_EQ(CKorvoObjectMessage::ParsePosition(""), WorldPose());
  // The value 1e99 is too large for a float and counts as not finite; the space before 2 does no
  // harm.
  EXPECT_EQ(CKorvoObjectMessage::ParsePosition("nan, 2,1e99,,,,inf"), WorldPose{.y = 2});
}

}  // namespace
}  // namespace korvo::test
