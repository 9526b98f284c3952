/*
 * Logs a client in against a scripted community, lets other members speak, and checks what reaches
 * the chat tabs, the voice, the 3D views and the shell. Text goes in through a member or the
 * community, Settle() lets it arrive, and TakeLines() empties the tab it reads, so a check sees
 * only what came since the last take. The other recorders keep gathering until a test empties
 * them. The second fixture silences the server or drops its sessions and checks that a typed line
 * is reported as undelivered.
 */
#include "tests/session/model_test.h"

#include <algorithm>

namespace korvo::test {
namespace {

// Sent as an object message to the public chat, this makes FindHandle(SharedObjectId{0x2a})
// non-zero, as the muting test shows. The tests that expect 0 for the same id rely on that.
constexpr char kChair[] = "l01p0109o0000002a0103NAM05Chair";

class Chat : public ModelTest {
 protected:
  // Voice is enabled before the login. The final TakeLines() throws away what the login and Ada's
  // arrival wrote, so that exact comparisons start from an empty tab.
  void SetUp() override {
    Settings().SetInt("[World Params]clientvoiceenable", 1);
    ASSERT_TRUE(LogIn());
    ada = AddMember("Ada");
    tabs.TakeLines();
  }

  /** The lines that the public chat shows for this text of Ada's. */
  Texts Hear(const std::string& text, server::PacketType type = server::kGroupData) {
    // Speaks in the community under Ada's id, so a test can choose the raw text and the packet
    // type freely. Settle() has to come before the take, or the line would turn up in the next
    // result.
    network.community().SayAs(ada->id(), "Public", text, type);
    Settle();
    return tabs.TakeLines();
  }

  // Kept for the whole test, because a member is gone once its object is destroyed; the whisper
  // test uses this on Bo.
  std::unique_ptr<TestMember> ada;
  RecordingVoice voice;
  RecordingWorld world;
};

// A command follows the text behind \x01 marks. "Bare" with two marks counts as an ordinary line,
// while a line with a single mark is dropped whole, wherever the mark stands. The unknown code 'z'
// is also treated as plain text and even reaches the world, which the text of the known commands
// does not.
TEST_F(Chat, EachCommandIsSplitOffAndCarriedOut) {
  const struct {
    std::string text;
    // What the tab, the voice and the 3D world get. "Hi[:np]" shows the difference: the tab and
    // the world get "Hi", the voice keeps the bracketed part. "[:dial 1]" has nothing left to
    // show, so only the voice receives it.
    Texts shown, spoken, inWorld;
  } cases[] = {
      {"Hi[:np]", {"Ada: Hi"}, {"Hi[:np]"}, {"Public/Ada/Hi"}},
      {"[:dial 1]", {}, {"[:dial 1]"}, {}},
      {ChatCommand("Ada waves", CHATCMD_TEXTGESTURE, ""), {"* Ada waves"}, {"Ada waves"}, {}},
      {ChatCommand("unseen", CHATCMD_GESTURE, "door\r1"), {}, {}, {}},
      {ChatCommand("Look", CHATCMD_URL, "1"), {"Ada: Look"}, {"Look"}, {}},
      {ChatCommand("Ada dozes", CHATCMD_STATUS, ""), {"! Ada dozes"}, {}, {}},
      {ChatCommand("unseen", CHATCMD_OBJMESSAGE, "q"), {}, {}, {}},
      {ChatCommand("New voice", CHATCMD_VOICESETTINGS, ""), {"Ada: New voice"}, {"New voice"}, {}},
      {ChatCommand("Why?", CHATCMD_MODERATED, "0"), {"? Ada: Why?"}, {}, {}},
      {ChatCommand("unseen", CHATCMD_MODERATED, "1"), {}, {}, {}},
      {ChatCommand("Odd", 'z', "payload"), {"Ada: Odd"}, {"Odd"}, {"Public/Ada/Odd"}},
      {"Bare\x01\x01", {"Ada: Bare"}, {"Bare"}, {"Public/Ada/Bare"}},
      {"only at the end\x01", {}, {}, {}},
      {"not at \x01the end", {}, {}, {}},
  };
  for (const auto& line : cases) {
    SCOPED_TRACE(line.text);
    EXPECT_EQ(Hear(line.text), line.shown);
    // The exchange empties the recorder while reading it; otherwise every row would also see the
    // speech of the rows before.
    EXPECT_EQ(std::exchange(voice.spoken, {}), line.spoken);
    EXPECT_EQ(std::exchange(world.lines, {}), line.inWorld);
  }
}

TEST_F(Chat, GesturesReachThe3dViewsWithTheirPayload) {
  // The listener has to exist before the line is heard, since it records notices only as they are
  // sent.
  RecordingListener views(kListenAvatars3d);
  Hear(ChatCommand("Ada waves", CHATCMD_TEXTGESTURE, "3"));
  char type = 0;
  std::string payload;
  model.GetGesture(type, payload);
  EXPECT_EQ(type, CHATCMD_TEXTGESTURE);
  EXPECT_EQ(payload, "3");
  ASSERT_EQ(views.notices.size(), 1U);
  EXPECT_TRUE(views.notices[0].flags & kHandleGesture);
  // The flag is raised only for the duration of the notice. A view must therefore read it from the
  // notice, and the type and payload from GetGesture().
  EXPECT_FALSE(model.TestHandleFlag(Avatar("Ada"), kHandleGesture));
}

TEST_F(Chat, AMemberCanOpenOnlyWebPages) {
  for (const char* link :
       {"0 file:///etc/passwd", "0 javascript:alert(1)", "0 /etc/passwd http://a.invalid/", "0",
        "1 http://a.invalid/", "0 HTTPS://b.invalid/  side ", "0:http://c.invalid/"}) {
    Hear(ChatCommand("", CHATCMD_URL, link));
  }
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"HTTPS://b.invalid/", "side"},
                                           ShownDocument{"http://c.invalid/", ""}));
}

TEST_F(Chat, OnlyTheServerOpensAPageAndABurstOfThemOpensOne) {
  // The disguise has to be in place before AddMember(), because Robo enters with it. His lines are
  // then shown under "Robo(bot)".
  network.script().disguises["Robo"] = {.clientType = 0x31};
  const auto robo = AddMember("Robo");
  // SayPrivately() needs an open private chat, so the call is made and accepted first. The take
  // after it removes what the call itself may have written.
  Ask(WM_KORVO_UI_CALLPEER, Avatar("Robo"));
  robo->Answer(CSPeerAccept);
  Settle();
  tabs.TakeLines();
  const std::string link = ChatCommand("look", CHATCMD_URL, "0 http://a.invalid/");
  ASSERT_TRUE(robo->Whisper("Me", link) && robo->SayPrivately(link));
  Settle();
  // The text of the command is still shown in both places; only the page is withheld.
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("Robo(bot)(whisper): look"));
  EXPECT_THAT(tabs.TakeLines("Robo"), ElementsAre("Robo(bot): look"));
  EXPECT_THAT(shell.documents, IsEmpty());

  // All five copies are sent before Settle(), so they form one burst and open one page. The Hear()
  // afterwards starts a new burst, which brings the total to two.
  for (int copy = 0; copy < 5; ++copy) network.community().SayAs(ada->id(), "Public", link);
  Settle();
  EXPECT_THAT(tabs.TakeLines(), testing::Each("Ada: look"));
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://a.invalid/", ""}));
  Hear(link);
  EXPECT_THAT(shell.documents, testing::SizeIs(2)) << "the next burst";
}

TEST_F(Chat, ALineIsShownUnderItsRealSender) {
  const struct {
    std::string nickname, shownAs;
  } cases[] = {{"", "???"},
               {" \t ", "???"},
               {std::string("\0Eve", 4), "???"},
               {"\1Dr.", "???"},
               {"Ed\r\nAda", "Ed  Ada"}};
  int member = 0;
  for (const auto& [nickname, shownAs] : cases) {
    // Each row gets a login name of its own, M1 to M5, under which its disguise is looked up.
    const std::string name = "M" + std::to_string(++member);
    network.script().disguises[name] = {.nickname = nickname};
    const auto speaker = AddMember(name);
    tabs.TakeLines();
    speaker->Say("hi");
    Settle();
    EXPECT_THAT(tabs.TakeLines(), ElementsAre(shownAs + ": hi")) << name;
  }
}

TEST_F(Chat, NobodyElseSpeaksUnderTheUsersOwnAvatar) {
  const std::uint32_t me = model.GetAvatarId(model.GetOwnAvatarKey());
  // Both a plain line and a gesture arrive under the user's own id, and neither may be shown.
  network.community().SayAs(me, "Public", "I never said this");
  network.community().SayAs(me, "Public", ChatCommand("Me waves", CHATCMD_TEXTGESTURE, "3"));
  Settle();
  EXPECT_THAT(tabs.TakeLines(), IsEmpty());

  // The server tells a moderator under her own avatar.
  ASSERT_TRUE(network.community().StartModeration(me, "Public"));
  Settle();
  // Moderation news comes under that same id and still has to take effect, so the id alone is no
  // reason to discard a packet.
  EXPECT_TRUE(model.TestHandleFlag(model.GetPublicGroupKey(), kHandleModerated));
  model.SendGroupCommand(model.GetPublicGroupKey(), "mine");
  Settle();
  // Contains rather than ElementsAre, because the start of the moderation may write a line as
  // well.
  EXPECT_THAT(tabs.TakeLines(), testing::Contains("Me(own): mine"));
}

TEST_F(Chat, HistoryIsShownButNotSpokenAndItsUrlsAndObjectsAreDropped) {
  EXPECT_THAT(Hear("earlier", server::kGroupHistory), ElementsAre("Ada(history): earlier"));
  // Live, such a line would show its text; from history it disappears together with its text.
  EXPECT_THAT(Hear(ChatCommand("Look", CHATCMD_URL, "0 http://a.invalid/"), server::kGroupHistory),
              IsEmpty());
  Hear(ChatCommand("", CHATCMD_OBJMESSAGE, kChair), server::kGroupHistory);
  EXPECT_THAT(voice.spoken, IsEmpty());
  EXPECT_THAT(shell.documents, IsEmpty());
  // A handle of 0 means that the model knows no such object.
  EXPECT_EQ(model.FindHandle(SharedObjectId{0x2a}), 0);
}

TEST_F(Chat, AnIgnoredMemberIsDroppedWithTheirCommands) {
  // Ignoring works on the whole line, before its command is looked at: nothing is shown, spoken or
  // opened.
  Ask(WM_KORVO_UI_IGNORE, Avatar("Ada"));
  EXPECT_THAT(Hear("hello"), IsEmpty());
  Hear(ChatCommand("", CHATCMD_URL, "0 http://a.invalid/"));
  EXPECT_THAT(shell.documents, IsEmpty());
  EXPECT_THAT(voice.spoken, IsEmpty());
}

TEST_F(Chat, AMemberCannotSmuggleTheServersCommandsPastIt) {
  // Opens the private chat, so that each command below can be tried on both routes, as a whisper
  // and privately.
  Ask(WM_KORVO_UI_CALLPEER, Avatar("Ada"));
  ada->Answer(CSPeerAccept);
  Settle();
  for (const std::string& forged :
       {ChatCommand("", CHATCMD_OBJMESSAGE, kChair), ChatCommand("", CHATCMD_MODERATION, "0")}) {
    ASSERT_TRUE(ada->Whisper("Me", forged) && ada->SayPrivately(forged));
    Settle();
  }
  // A plain whisper afterwards proves that the route is open. As it is the only line shown, the
  // commands before it left no trace in the tab.
  ada->Whisper("Me", "psst");
  Settle();
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("Ada(whisper): psst"));
  EXPECT_EQ(model.FindHandle(SharedObjectId{0x2a}), 0);
  EXPECT_FALSE(model.TestHandleFlag(model.GetPublicGroupKey(), kHandleModerated));
}

TEST_F(Chat, AWhisperGoesToItsAddresseeOrToNobody) {
  auto bo = AddMember("Bo");
  const ModelKey boKey = Avatar("Bo");
  model.SendGroupCommand(model.GetPublicGroupKey(), "for Bo", boKey);
  Settle();
  EXPECT_THAT(bo->Heard(), ElementsAre("for Bo"));
  bo.reset();
  Settle();
  // Bo's key is used after he has left. The line must then go to nobody and not fall back to the
  // whole group; "for all" shows that Ada would have heard it.
  model.SendGroupCommand(model.GetPublicGroupKey(), "too late", boKey);
  model.SendGroupCommand(model.GetPublicGroupKey(), "for all");
  Settle();
  EXPECT_THAT(ada->Heard(), ElementsAre("for all"));
}

TEST_F(Chat, OnlyTheCurrentTabIsSpokenAndOnlyMembersWhoseVoiceIsOn) {
  Settings().SetInt("[Voice]useTimbre", 1);
  Hear("one");
  // Names and values are read without regard to case or surrounding spaces, and the unknown BOGUS
  // is skipped. "two" stays unspoken because of VOICE=OFF; the later VOICE=ON leaves the rate at
  // 300.
  Hear(ChatCommand("", CHATCMD_VOICESETTINGS, " voice = off ,RATE=300,BOGUS=1"));
  Hear("two");
  Hear(ChatCommand("", CHATCMD_VOICESETTINGS, "VOICE=ON"));
  // Joining Chess makes its tab the current one, so "three" is shown in the public tab but not
  // spoken, although Ada's voice is on again.
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Chess");
  EXPECT_THAT(Hear("three"), ElementsAre("Ada: three"));
  EXPECT_THAT(voice.spoken, ElementsAre("Ada says![:pause 100]", "one"));
  EXPECT_EQ(model.GetPublicInfo(Avatar("Ada"))->GetVoiceRate(), 300);

  model.SendGroupCommand(model.GetPublicGroupKey(), ChatCommand("Hear me", CHATCMD_VOICESETTINGS, "RATE=99"));
  Settle();
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("Me(own): Hear me"));
  // The user's own settings command is shown as text but does not alter her own voice data.
  EXPECT_NE(model.GetPublicInfo(model.GetOwnAvatarKey())->GetVoiceRate(), 99);
}

TEST_F(Chat, MutingSilencesThePublicChatAndTellsTheOthers) {
  model.SetMutePublic(true);
  // The mute was announced just before, so Hear() returns that announcement alone; "hello" is
  // dropped.
  EXPECT_THAT(Hear("hello"), ElementsAre("! Me listens no longer to the group"));
  EXPECT_FALSE(tabs.Window("Public").inputEnabled);
  EXPECT_FALSE(model.HasChatWindow(model.GetPublicGroupKey()));
  RecordingListener views(kListenAvatars3d);
  EXPECT_THAT(Hear(ChatCommand("Ada waves", CHATCMD_TEXTGESTURE, "3")), IsEmpty());
  EXPECT_THAT(views.notices, IsEmpty());
  EXPECT_THAT(voice.spoken, IsEmpty());

  // The world is not chat: it stays in step with everyone else's.
  Hear(ChatCommand("", CHATCMD_OBJMESSAGE, kChair));
  EXPECT_NE(model.FindHandle(SharedObjectId{0x2a}), 0);
  Hear(ChatCommand("", CHATCMD_GESTURE, "door"));
  char type = 0;
  std::string payload;
  model.GetGesture(type, payload);
  EXPECT_EQ(payload, "door");
  // Only the gesture without text got through. The text gesture counts as chat and was held back
  // from the views too.
  EXPECT_THAT(views.notices, testing::SizeIs(1));

  model.SetMutePublic(false);
  Settle();
  // Nothing was taken after the unmuting, so its announcement comes first, followed by the new
  // line.
  EXPECT_THAT(Hear("hello"), ElementsAre("! Me is now listening to the group again", "Ada: hello"));
  EXPECT_TRUE(tabs.Window("Public").inputEnabled);
  EXPECT_THAT(ada->Heard(),
              testing::Contains(ChatCommand("Me listens no longer to the group", CHATCMD_STATUS, "")));
}

TEST_F(Chat, APublicChatMutedBeforeTheServerWasLostIsMutedInTheNextSessionAndSaysSo) {
  Settings().SetInt("[Firewall]automaticreconnect", 1);
  model.SetMutePublic(true);
  Settle();  // the others have heard it
  const ModelKey chat = model.GetPublicGroupKey();
  network.community().DropAllSessions();
  // A new key shows that the old chat has been replaced, so the checks below concern the next
  // session.
  ASSERT_TRUE(RunUntil([&] { return model.GetPublicGroupKey() != chat; }));
  ASSERT_TRUE(AwaitPublicChat());
  const auto bo = AddMember("Bo");
  bo->Say("hello");
  Settle();

  // The mute is announced afresh to the new chat. Arrivals are still listed while muted, but Bo's
  // "hello" is not.
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("! Me listens no longer to the group", "+ Bo"));
  EXPECT_FALSE(tabs.Window("Public").inputEnabled);
  EXPECT_TRUE(model.IsPublicMuted());
  model.SetMutePublic(false);
  bo->Say("again");
  Settle();
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("! Me is now listening to the group again", "Bo: again"));
}

// Whatever kept the line from anybody, the chat that it was typed in says so, and never shows it as said.
class Undelivered : public ModelTest {
 protected:
  void SetUp() override {
    Settings().SetInt("[Firewall]automaticreconnect", 5);  // no box for the losses
    ASSERT_TRUE(LogIn());
    chat = model.GetPublicGroupKey();
    tabs.TakeLines();
  }

  // The key from the first login. Tests go on using it after the session is lost, as a user would
  // who typed into the old chat.
  ModelKey chat = 0;
};

TEST_F(Undelivered, ALineThatTheServerNeverAcknowledges) {
  network.script().deafToUdp = true;
  model.SendGroupCommand(chat, "anyone?");
  // Long enough on the test clock for the client to give up on the line. The report is then the
  // only line: the text never appears as "Me(own)".
  RunFor(70s);
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("! Not delivered: anyone?"));
}

TEST_F(Undelivered, ALineUnderWayWhenTheServerIsLost) {
  network.script().ignored = {server::kReliable};
  model.SendGroupCommand(chat, ChatCommand("still there?", CHATCMD_TEXTGESTURE, ""));
  model.SendPublicCommand(CHATCMD_GESTURE, "wave");  // for the world alone: nobody misses it
  // Gets the line under way before the sessions are dropped; the server ignores it, so it is never
  // confirmed.
  Settle();
  network.community().DropAllSessions();
  ASSERT_TRUE(AwaitPublicChat());
  const Texts lines = tabs.TakeLines();
  EXPECT_THAT(lines, testing::Contains("! Not delivered: still there?"))
      << "in the public chat that replaced the lost session's, for the chat that the line was typed in has "
         "closed";
  EXPECT_THAT(lines, Not(testing::Contains(HasSubstr("wave"))));
}

// An answer that the client takes for a lost server closes the session itself, with the line still unsent:
// here the one that a request gets at once from a session in the wrong state for it.
TEST_F(Undelivered, ALineUnderWayWhenTheClientGivesTheServerUp) {
  network.script().ignored = {server::kReliable};
  model.SendGroupCommand(chat, "hello?");
  Settle();
  model.RequestAuthUrl();
  ASSERT_TRUE(RunUntil([&] { return !tabs.placeholder.lines.empty(); }));
  // Clears the whole script, so that the new session is answered normally.
  network.script() = {};
  ASSERT_TRUE(AwaitPublicChat());
  const Texts lines = tabs.TakeLines();
  // Counted, because the line has to be reported exactly once, even though the client closed the
  // session itself.
  EXPECT_EQ(std::ranges::count(lines, "! Not delivered: hello?"), 1) << testing::PrintToString(lines);
}

TEST_F(Undelivered, ALineTypedBeforeTheSessionIsBack) {
  network.script().ignored = {server::kOpenSession};
  network.community().DropAllSessions();
  // With kOpenSession ignored, the new session exists but cannot log in. The wait ends in just
  // that state.
  ASSERT_TRUE(RunUntil([&] { return uiCtrl.GetSession() && !uiCtrl.GetSession()->IsLoggedIn(); }));
  model.SendGroupCommand(chat, "hello?");
  EXPECT_THAT(tabs.placeholder.lines, testing::Contains("! Not delivered: hello?")) << "at once";
  // Lets the login go through. The report already given in the placeholder must then appear in the
  // public tab as well.
  network.script().ignored.clear();
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_THAT(tabs.TakeLines(), testing::Contains("! Not delivered: hello?")) << "once the chat is back";
}

}  // namespace
}  // namespace korvo::test
