/*
 * Checks how other members' avatars appear in the 3D world: that they glide, hide, swap models,
 * carry names and answer the pointer. A test enters a served world, brings in Ada over the test
 * server and then reads the scene nodes below the zone, not the bridge's own state. Her avatar
 * appears as the default first and is swapped once her model has been downloaded, so AwaitModel
 * comes before checks on the model. After that the tests move the simulated clock, and the order
 * and length of those steps are part of what is checked.
 */
#include "tests/browser3d/vrml/world_fixture.h"

namespace korvo::test {
namespace {

constexpr std::uint8_t kBodiless = 0x21;

// A model without the avatar fields is placed inside nodes that do the work for it: the tests find
// its position in a Transform, its visibility in a Switch and its levels in an LOD.
constexpr char kPlainModel[] = "Anchor { children Shape { geometry Box {} } }";
constexpr char kFullModel[] = R"(
PROTO Figure [
  exposedField SFBool isAvatar TRUE  exposedField SFString nickname ""  exposedField MFString chatGesture []
  exposedField SFVec3f position 0 0 0  exposedField SFRotation rotation 0 1 0 0  exposedField SFInt32 whichChoice 0
  exposedField SFTime gesture2 0  exposedField SFTime gesture10 0  exposedField SFInt32 gesture -1
  eventOut SFBool isOver  eventOut SFTime touchTime
] {
  Switch { whichChoice IS whichChoice choice Transform { translation IS position rotation IS rotation children [
    TouchSensor { isOver IS isOver touchTime IS touchTime } Shape { geometry Box {} }
  ] } }
}
Figure {})";

// The helpers search the tree anew at each call, because a model swap or a repeated scene replaces
// the nodes. Place and IsShown suit a model without the interface; one that has it keeps these
// values in its own fields.
class Avatars3d : public WorldTest {
 protected:
  /** The horizon holds the nearest avatar alone, so a bot without a body ends it at a distance of 60. */
  Avatars3d() {
    Settings().SetInt("[MultiUser]avatarHorizonCount", 1);
    network.community().AddBot({.nickname = "Milestone",
                                .place = "Plaza",
                                .position = "60,1.75,5,0,1,0,0",
                                .clientType = kBodiless});
  }

  /** Ada, in a model without the avatar interface. */
  void MeetAda() {
    ada = Meet("Ada", Serve("/ada.wrl", kPlainModel));
    ASSERT_TRUE(AwaitModel("Anchor"));
  }
  // Asks for exactly one avatar, so a moment in which the old and the new one stand side by side
  // does not count as swapped. The result is taken before Settle and tells of the swap alone.
  bool AwaitModel(std::string_view type) {
    const bool swapped = Await([&] { return Avatars().size() == 1 && Find(Avatars(), type); });
    Settle();
    return swapped;
  }
  /** Whoever drops out of the horizon lingers for five seconds. */
  void SendAdaAway() {
    // The viewpoint is at 0 1.75 10, so the bot is about 60 away and Ada now about 200. The bot
    // takes the single place in the horizon, and seven seconds outlast her five of lingering.
    ada->MoveTo(200, 1.75, 5);
    RunFor(7s);
  }
  void Ask(UINT request) {
    model.SendMessage(request, Avatar("Ada"));
    Settle();
  }

  Vec3 Place() { return Get<Vec3>(Find(Avatars(), "Transform"), "translation"); }
  // A VRML Switch shows no child at -1, so a hidden avatar stays in the tree and Avatars() still
  // counts it.
  bool IsShown() { return Get<std::int32_t>(Find(Avatars(), "Switch"), "whichChoice") == 0; }
  bool IsDefault() { return Get<MFString>(Find(Avatars(), "Inline"), "url") == MFString{"veltrexMV3da.wrl"}; }
  // Counts from the start of the test, so a second pick must bring the number to 2.
  std::ptrdiff_t Picks() const { return std::count(lists.calls.begin(), lists.calls.end(), "ShowTab 0"); }

  std::unique_ptr<TestMember> ada;
};

TEST_F(Avatars3d, GlideToWhereTheirMemberWalksAndLeaveWithThem) {
  Enter();
  MeetAda();
  EXPECT_THAT(Place(), IsAt(0, 1.75, 5));

  ada->MoveTo(8, 1.75, 5, 1.5);
  // Once x has left 0 the glide is on its way. 300 ms later it must be between 2 and 6 of the 8
  // units, which neither a jump nor a standstill would satisfy, while the turn has already reached
  // 1.5.
  ASSERT_TRUE(RunUntil([this] { return Place().x > 0; }));
  RunFor(300ms);
  EXPECT_THAT(Place().x, ::testing::AllOf(::testing::Gt(2), ::testing::Lt(6)));
  EXPECT_NEAR(Get<mv3d::Rotation>(Find(Avatars(), "Transform"), "rotation").angle, 1.5, 0.05);

  // A new goal in the middle of a glide is reached by way of the old one, without a jump.
  FieldLog path(Find(Avatars(), "Transform"), "translation");
  ada->MoveTo(8, 1.75, -3);
  Settle();
  // Compares neighbouring positions in the ground plane. From at most x = 6, z = 5, a direct jump
  // to 8, -3 would measure more than 8 and break the limit of 1.5.
  for (std::size_t i = 1; i < path.values.size(); ++i) {
    const Vec3 from = std::get<Vec3>(path.values[i - 1]), to = std::get<Vec3>(path.values[i]);
    EXPECT_LT(std::hypot(to.x - from.x, to.z - from.z), 1.5) << i;
  }
  EXPECT_THAT(Place(), IsAt(8, 1.75, -3));

  ada->LeaveScene();
  Settle();
  EXPECT_THAT(Avatars(), IsEmpty());
}

TEST_F(Avatars3d, ThatStandStillArePutBackInPlaceWithoutRunningTheirClock) {
  Enter();
  MeetAda();
  // The wrong position is written behind the bridge's back. It has to be corrected within the
  // eleven seconds although the TimeSensor sends no fraction, so the correction cannot depend on a
  // glide.
  FieldLog clock(Find(Avatars(), "TimeSensor"), "fraction_changed");
  Set(Find(Avatars(), "Transform"), "translation", Vec3{9, 9, 9});
  RunFor(11s);
  EXPECT_THAT(Place(), IsAt(0, 1.75, 5));
  EXPECT_THAT(clock.values, IsEmpty());
}

TEST_F(Avatars3d, JumpWhileTheUserTypesAndDoNotSlideBack) {
  Enter();
  MeetAda();
  const NodePtr wrapper = Avatars().at(0);
  // SetFrameInterval returns the interval that it replaces. The test plants 33 here and must get
  // 33 back after typing has ended, whatever was set in between.
  const int interval = browser().SetFrameInterval(33);
  model.SetTyping(true);
  FieldLog path(Find(Avatars(), "Transform"), "translation");
  ada->MoveTo(8, 1.75, 5);
  Settle();
  // Without this check the loop below would pass on an empty log. Each logged value must be the
  // goal itself, so there are no steps on the way.
  ASSERT_THAT(path.values, Not(IsEmpty()));
  for (const mv3d::Value& value : path.values) EXPECT_THAT(std::get<Vec3>(value), IsAt(8, 1.75, 5));

  model.SetTyping(false);
  Settle();
  EXPECT_EQ(browser().SetFrameInterval(interval), 33);
  // The same wrapper node is still there: the end of typing neither rebuilds the avatar nor glides
  // it again.
  EXPECT_THAT(Avatars(), ElementsAre(wrapper));
}

TEST_F(Avatars3d, AreTheDefaultUntilTheirModelHasLoadedAndTakeTheZonesLevels) {
  Enter("", "avatarLOD Billboard {} avatarRange 30");
  const std::string url = Serve("/ada.wrl", kPlainModel);
  // Held before Ada arrives, so that the download cannot finish before the default avatar has been
  // looked at.
  web.Hold("/ada.wrl");
  ada = Meet("Ada", url);
  Settle();
  EXPECT_TRUE(IsDefault());
  EXPECT_TRUE(Find(Avatars(), "Shape"));

  web.Release("/ada.wrl");
  ASSERT_TRUE(AwaitModel("Anchor"));
  const NodePtr lod = Find(Avatars(), "LOD");
  // The loaded model becomes level 0 and the zone's avatarLOD node follows as level 1, with the
  // zone's 30 as the distance between them.
  EXPECT_TRUE(Find({ChildOf(lod, 0, "level")}, "Anchor"));
  EXPECT_EQ(ChildOf(lod, 1, "level")->getType(), "Billboard");
  EXPECT_THAT(Get<mv3d::MFFloat>(lod, "range"), ElementsAre(30));
  EXPECT_THAT(Place(), IsAt(0, 1.75, 5));
}

/** The strings of every Text in the tree, as `Find` walks it. */
MFString Texts(const MFNode& nodes) {
  MFString texts;
  for (const NodePtr& node : nodes) {
    if (node->getType() == "Text") texts.push_back(EventOutOf(node, "string").getValue<MFString>().at(0));
    // Find does not follow geometry, but a Text hangs there below its Shape. A null has to go
    // before the recursion, which calls getType on each node.
    MFNode inner = {EventOutOf(node, "geometry").getValue<NodePtr>()};
    std::erase(inner, nullptr);
    for (const char* field : {"children_changed", "choice", "level"}) {
      std::ranges::copy(EventOutOf(node, field).getValue<MFNode>(), std::back_inserter(inner));
    }
    std::ranges::copy(Texts(inner), std::back_inserter(texts));
  }
  return texts;
}

TEST_F(Avatars3d, CarryTheirMembersNameWhileTheyAreTheDefault) {
  Enter();
  // Quotes and backslashes, which would end the VRML string, are the member's name and no more.
  const std::string name = R"(Ann "B" } \)";
  web.Hold("/ann.wrl");
  ada = Meet(name, Serve("/ann.wrl", kPlainModel));
  Settle();
  ASSERT_TRUE(IsDefault());
  // The whole name must arrive as one string of a single Text; an unescaped quote would have cut
  // it short or broken the node.
  EXPECT_THAT(Texts(Avatars()), ElementsAre(name));

  web.Release("/ann.wrl");
  ASSERT_TRUE(AwaitModel("Anchor"));
  EXPECT_THAT(Texts(Avatars()), IsEmpty()) << "the model has taken the default avatar's place";
}

TEST_F(Avatars3d, StayTheDefaultWhenTheirModelIsMissingBrokenOrLocal) {
  Enter();
  StartTracing();
  const std::string local = home.Write("secret.wrl", "#VRML V2.0 utf8\n"s + kPlainModel);
  // The local file holds a valid model, so it must be refused for its address and not for its
  // content.
  for (const std::string& url :
       {web.Url("/none.wrl"), web.Serve("/broken.wrl", "<html>"), "file://" + local}) {
    ada = Meet("Ada", url);
    // The three addresses differ, so a trace line from an earlier round cannot end this wait.
    ASSERT_TRUE(Await([&] { return Contains(Trace(), "VRML: on url error: " + url); })) << url;
    Settle();
    EXPECT_TRUE(IsDefault()) << url;
    EXPECT_FALSE(Find(Avatars(), "Anchor")) << url;

    ada->LogOut();
    Settle();
    EXPECT_THAT(Avatars(), IsEmpty()) << "the twin goes too";
  }
}

TEST_F(Avatars3d, WithTheInterfaceMoveHideGestureAndHearByThemselves) {
  Enter();
  ada = Meet("Ada", Serve("/ada.wrl", kFullModel));
  ASSERT_TRUE(AwaitModel("Figure"));
  const NodePtr figure = Find(Avatars(), "Figure");
  // A model with the interface gets no LOD around it; position, name and visibility go to its own
  // fields.
  EXPECT_FALSE(Find(Avatars(), "LOD"));
  EXPECT_EQ(Get<std::string>(figure, "nickname"), "Ada");
  EXPECT_THAT(Get<Vec3>(figure, "position"), IsAt(0, 1.75, 5));
  PointAtMiddle();
  ClickButton();
  EXPECT_EQ(Picks(), 1);

  FieldLog second(figure, "gesture2"), tenth(figure, "gesture10"), other(figure, "gesture");
  // The number counts from 0 while the fields count from 1, so "1" fires gesture2. For "9" the
  // model does have gesture10, but gesture9 is missing, and the number goes to the general gesture
  // field as 9. "64" and "-1" reach none of the three.
  for (const char* number : {"1", "9", "64", "-1"}) {
    ada->Say(ChatCommand("waves", CHATCMD_TEXTGESTURE, number));
    Settle();
  }
  EXPECT_THAT(second.values, SizeIs(1));
  EXPECT_THAT(tenth.values, IsEmpty()) << "the search ends at the missing ninth";
  EXPECT_THAT(other.values, ElementsAre(9));

  // Eleven lines are passed and ten remain in the model's field, so the list is bounded.
  for (int line = 1; line <= 11; ++line) bridge->PassChatText(Avatar("Ada"), "", std::to_string(line));
  Settle();
  EXPECT_THAT(Get<MFString>(figure, "chatGesture"), SizeIs(10));

  SendAdaAway();
  ada->Say(ChatCommand("waves", CHATCMD_TEXTGESTURE, "1"));
  Settle();
  EXPECT_EQ(Get<std::int32_t>(figure, "whichChoice"), -1);
  // Ada comes back before the count is read, which shows that the gesture was not kept for her
  // return.
  ada->MoveTo(3, 1.75, 5);
  Settle();
  EXPECT_THAT(second.values, SizeIs(1)) << "a hidden avatar's gesture is dropped";
}

TEST_F(Avatars3d, HideBeyondTheHorizonAreResetThereAndComeBackClickable) {
  Enter();
  MeetAda();
  SendAdaAway();
  EXPECT_FALSE(IsShown());
  ada->MoveTo(-4, 1.75, 5);
  ASSERT_TRUE(RunUntil([this] { return IsShown(); }));
  // Read as soon as she is shown again: she must already stand at -4 and not glide there from an
  // earlier place.
  EXPECT_THAT(Place(), IsAt(-4, 1.75, 5));

  SendAdaAway();
  // With the seven seconds in SendAdaAway, she is still kept, hidden, 47 seconds after leaving and
  // gone after 67. Coming back later therefore builds her anew, and the click below shows that the
  // new node is wired up.
  RunFor(40s);
  EXPECT_THAT(Avatars(), SizeIs(1));
  RunFor(20s);
  EXPECT_THAT(Avatars(), IsEmpty());

  ada->MoveTo(0, 1.75, 5);
  ASSERT_TRUE(AwaitModel("Anchor"));
  EXPECT_TRUE(IsShown());
  PointAtMiddle();
  ClickButton();
  EXPECT_EQ(Picks(), 1);
}

TEST_F(Avatars3d, StayHiddenWhileIgnoredThroughASwapAndARebuild) {
  Enter();
  const std::string url = Serve("/ada.wrl", kPlainModel);
  web.Hold("/ada.wrl");
  ada = Meet("Ada", url);
  Settle();
  // The request toggles: the first one ignores Ada, and the same one further down shows her again.
  Ask(WM_KORVO_UI_IGNORE);
  EXPECT_FALSE(IsShown());
  web.Release("/ada.wrl");
  ASSERT_TRUE(AwaitModel("Anchor"));
  EXPECT_FALSE(IsShown());

  const NodePtr before = Avatars().at(0);
  // Announces the current scene once more, which rebuilds the avatars. The ignored state must
  // survive on a new wrapper node.
  model.NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, model.GetCurrentSceneKey(), kSent);
  ASSERT_TRUE(AwaitModel("Anchor"));
  EXPECT_NE(Avatars().at(0), before);
  EXPECT_FALSE(IsShown());

  Ask(WM_KORVO_UI_IGNORE);
  EXPECT_TRUE(IsShown());
  EXPECT_THAT(Place(), IsAt(0, 1.75, 5));
}

TEST_F(Avatars3d, AreNamedPickedAndOfferTheirMenuOnceASecond) {
  Enter();
  MeetAda();
  PointAtMiddle();
  EXPECT_EQ(shell.statusTexts.back(), "Ada");
  EXPECT_TRUE(model.TestHandleFlag(Avatar("Ada"), kHandleHovered));

  ClickButton();
  // ClickButton itself runs for 100 ms, so the second click falls 800 ms after the first and is
  // dropped, and the third at 1200 ms counts. The second is measured from the last accepted click:
  // the dropped one is just 400 ms old by then.
  RunFor(700ms);
  ClickButton();
  EXPECT_EQ(Picks(), 1);
  RunFor(300ms);
  ClickButton();
  EXPECT_EQ(Picks(), 2);

  PointAtNothing();
  EXPECT_FALSE(model.TestHandleFlag(Avatar("Ada"), kHandleHovered));
  // The result tells whether the browser may show its own menu: true over nothing, false where the
  // avatar's menu is offered instead.
  EXPECT_TRUE(ClickButton(mv3d::Button::kRight));
  PointAtMiddle();
  EXPECT_FALSE(ClickButton(mv3d::Button::kRight));
  EXPECT_EQ(lists.calls.back(), "ShowItemMenu 0");

  // The pointer does not move here, so the hover must end with the avatar's removal.
  ada->LeaveScene();
  Settle();
  EXPECT_TRUE(ClickButton(mv3d::Button::kRight)) << "the pointer is over nobody now";
}

TEST_F(Avatars3d, AreBeamedToFaceToFaceAgainAndAgain) {
  Enter("", "beamToDistance 2");
  MeetAda();
  ada->MoveTo(6, 1.75, -4, 1.5708F);
  Settle();
  for (int round = 0; round < 2; ++round) {
    Ask(WM_KORVO_UI_LOCATE);
    WorldPose own;
    ASSERT_TRUE(model.GetAvatarPosition(model.GetOwnAvatarKey(), own));
    // Ada stands at x = 6 and looks along +x, so a distance of 2 in front of her is x = 8, turned
    // the opposite way to face her.
    EXPECT_THAT(own, IsAt(8, 1.75, -4));
    // Multiplying by axisY makes a turn about -y comparable with one about +y.
    EXPECT_NEAR(own.angle * own.axisY, -1.5708, 0.05);
    EXPECT_NEAR(ada->PositionOf("Me").value().at(0), 8, 0.1);

    // Backs away from the spot, so that the second round cannot pass by merely still standing
    // there.
    browser().SetMotion({.forward = -1});
    Settle();
    browser().SetMotion({});
  }
}

}  // namespace
}  // namespace korvo::test
