/*
 * Checks how the zone of a shared world passes events, group commands, chat and avatar choices
 * between the world's nodes and the other members. A test writes a ToServer field or lets Ada
 * speak, calls Settle so that both sides catch up, and compares what Ada heard with what the
 * FromServer fields received. Events travel as gesture commands whose text is a record: the event,
 * a type number and the value, separated by CR.
 */
#include "browser3d/bounded_queue.h"
#include "tests/browser3d/vrml/world_fixture.h"

namespace korvo::test {
namespace {

std::string Shared(const std::string& record) { return ChatCommand("", CHATCMD_GESTURE, record); }
/** The network library turns each CR and each LF into a CR LF. */
std::string AsReceived(const std::string& record) {
  // All breaks become CR before any CR becomes CR LF; in the other order the LF of each new pair
  // would be replaced too.
  return Shared(Replaced(Replaced(record, "\n", "\r"), "\r", "\r\n"));
}

class Zone3d : public WorldTest {
 protected:
  Zone3d() {
    // Late has no name and is left out of the zone's events, which lets a test send records before
    // their event is there.
    Enter(
        R"(DEF Door Event { name "door" } DEF Join Event { name "groupJoin" } DEF Leave Event { name "groupLeave" }
             DEF Late Event {} DEF Joiner Event { name "groupJoiner" })",
        "events [USE Door USE Join USE Leave USE Joiner]");
    ada = AddMember("Ada");
  }

  std::unique_ptr<TestMember> ada;
};

TEST_F(Zone3d, AnEventOfEachTypeCrossesExactlyOnceEitherWay) {
  const struct {
    std::string field;
    mv3d::Value value;
    std::string record;
  } cases[] = {
      {"bool", true, "door\r1\rTRUE"},
      {"time", 1798288000.125, "door\r3\r1798288000.125"},
      {"color", mv3d::Color{1, 0.5, 0}, "door\r4\r1\r0.5\r0"},
      {"float", 2.5F, "door\r6\r2.500000e+00"},
      {"int32", -7, "door\r8\r-7"},
      {"rotation", mv3d::Rotation{0, 1, 0, 1.5}, "door\r12\r0\r1\r0\r1.5"},
      {"string", "two\nlines"s, "door\r14\rtwo\nlines"},
      {"string", "ends in \x1a"s, "door\r14\rends in \x1a"},
      {"vec2f", mv3d::Vec2{3, 4}, "door\r16\r3\r4"},
      {"vec3f", Vec3{1, 2.5, -3}, "door\r18\r1\r2.5\r-3"},
  };
  for (const auto& event : cases) {
    SCOPED_TRACE(event.field);
    // The log is new for each case, so it counts this case alone: one value from the local write,
    // and a second once Ada sends the same record.
    FieldLog arrived(Node("Door"), event.field + "FromServer");
    ada->Forget();
    Set(Node("Door"), event.field + "ToServer", event.value);
    EXPECT_THAT(arrived.values, ElementsAre(event.value)) << "at once";
    Settle();
    EXPECT_THAT(ada->Heard(), ElementsAre(AsReceived(event.record)));
    EXPECT_THAT(arrived.values, SizeIs(1)) << "the echo is dropped";

    ada->Say(Shared(event.record));
    Settle();
    EXPECT_THAT(arrived.values, ElementsAre(event.value, event.value));
  }
}

TEST_F(Zone3d, MalformedRecordsSetNothing) {
  FieldLog colors(Node("Door"), "colorFromServer"), bools(Node("Door"), "boolFromServer");
  // The records before the last set nothing: a colour with two parts or a nan, a missing value or
  // type, an unknown type. The last has CR LF between its parts and is accepted, which gives the
  // single true.
  for (const char* record :
       {"door\r4\r1\r1", "door\r4\rnan\r1\r1", "door\r1", "door", "\r", "door\r99\r1", "door\r\n1\r\nTRUE"})
    ada->Say(Shared(record));
  Settle();
  EXPECT_THAT(colors.values, IsEmpty());
  EXPECT_THAT(bools.values, ElementsAre(true));
}

TEST_F(Zone3d, RecordsWaitForAnEventThatIsAddedLaterButNotWithoutBound) {
  FieldLog arrived(Node("Late"), "int32FromServer");
  // Counts from 0 to kMostQueued, one record more than is kept, so 0 is dropped and 1 comes first.
  // The leading 4 is the place of Late, counted from zero, once it follows the zone's four events;
  // 8 is the type number of int32.
  for (std::size_t i = 0; i <= kMostQueued; ++i)
    model.PlayGesture(Avatar("Ada"), CHATCMD_GESTURE, "4\r8\r" + std::to_string(i));
  Settle();
  Set(Zone(), "events_added", MFNode{Node("Late")});
  Settle();
  ASSERT_THAT(arrived.values, SizeIs(kMostQueued));
  EXPECT_EQ(arrived.values.front(), mv3d::Value(1));

  Set(Zone(), "events_removed", MFNode{Node("Late")});
  Set(Node("Late"), "int32ToServer", 5);
  Settle();
  EXPECT_THAT(ada->Heard(), IsEmpty());
}

TEST_F(Zone3d, TwoNamesJoinAndLeaveGroupsForTheWorldOrForAPeer) {
  // Join acts on this client and Joiner on the peers: only Lobby opens a tab here, and only Hall
  // goes out to Ada.
  Set(Node("Join"), "stringToServer", "Lobby"s);
  Set(Node("Joiner"), "stringToServer", "Hall"s);
  Settle();
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public", "Lobby"));
  EXPECT_THAT(ada->Heard(), ElementsAre(AsReceived("groupJoiner\r14\rHall")));
  EXPECT_EQ(Get<std::string>(Node("Join"), "stringFromServer"), "");

  Set(Node("Leave"), "stringToServer", "Lobby"s);
  ada->Say(Shared("groupJoin\r14\rCellar"));
  Settle();
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public", "Cellar"));
}

TEST_F(Zone3d, HearsTheChatAndSpeaksInIt) {
  EXPECT_EQ(Get<std::string>(Zone(), "myAvatarName"), "Me");
  ada->Say("hello");
  Settle();
  EXPECT_THAT(Get<MFString>(Zone(), "groupChatName"), ElementsAre("Public"));
  EXPECT_THAT(Get<MFString>(Zone(), "groupChatAvatar"), ElementsAre("Ada"));
  EXPECT_THAT(Get<MFString>(Zone(), "groupChat"), ElementsAre("hello"));

  for (int line = 0; line < 70; ++line) bridge->PassChatText(Avatar("Ada"), "Lobby", "many");
  Settle();
  EXPECT_THAT(Get<MFString>(Zone(), "groupChat"), SizeIs(64));

  tabs.TakeLines();
  Set(Zone(), "sendToMyChat", MFString{"for you"});
  Set(Zone(), "sendToChat", MFString{"one", "two"});
  Set(Zone(), "myAvatarGestureToServer", 3);
  Settle();
  EXPECT_THAT(ada->Heard(), ElementsAre("one", "two", ChatCommand("", CHATCMD_TEXTGESTURE, "3")));
  EXPECT_EQ(tabs.TakeLines().at(0), "! for you");
  EXPECT_EQ(Get<std::int32_t>(Zone(), "myAvatarGestureFromServer"), 3);
}

TEST_F(Zone3d, GivesTheUserAnotherAvatarAndTheFirstBack) {
  const std::string first = Settings().GetString("[MultiUser]avatarVrmlDefinition");
  // Choosing the avatar that is already worn picks nothing, so three writes give two picks.
  for (const std::string& url : {first, "http://a.invalid/b.wrl"s, first}) Set(Zone(), "myAvatarURL", url);
  Settle();
  EXPECT_THAT(shell.pickedAvatars, ElementsAre("http://a.invalid/b.wrl", first));
}

}  // namespace
}  // namespace korvo::test
