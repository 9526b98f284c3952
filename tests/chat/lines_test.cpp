/*
 * Follows chat lines from typing or arrival to the places where they end up: the messages that Ada
 * hears, the coloured runs in the public window, and the log in HTML. Own lines are typed into the
 * input with Say, others come from members over the test network, and a few kinds go straight to
 * OnChatText. The tests share the plain chat fixture, so each calls Start itself, after any
 * settings, colours or code page it needs.
 */
#include "control/app/user_colours.h"
#include "platform/win/text.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/session/recording_views.h"

namespace korvo::test {
namespace {

using ChatLines = ChatTest;

TEST_F(ChatLines, EachKindHasItsColourAndStyle) {
  // The character 1 splits the nickname into the name, a raised part and a part in smaller type.
  // The literal is broken up because a hex escape takes in every hex digit that follows, and the D
  // of "Dr." is one.
  Start({},
        "Ada\x01"
        "Dr.\x01"
        "of York");
  Say(Public(), "Good evening");
  Say(Public(), "/g4");
  ada->Say("Is that you, ME? <b>Step</b> in");
  ada->Whisper("Me", "just between us");
  ada->Say(ChatCommand("Ada bows", CHATCMD_TEXTGESTURE, ""));
  Settle();
  // Handed to the window directly, for a bot and for a line of the history. The bot's line is
  // marked as a whisper but must not be announced as one, and the old line is shown in grey and
  // kept out of the log.
  Public().OnChatText("Mind the fountain", "Guide", kChatFromOther, /*bot=*/true, 0, /*whisper=*/true);
  Public().OnChatText("said an hour ago", "Bo", kChatFromOther | kChatHistory, false, 0, false);

  const struct {
    const char* text;
    COLORREF colour;
    UINT style;
  } kLooks[] = {
      {"to the Public chat", RGB(0, 128, 0), 0},
      {"Good evening", RGB(0, 0, 255), CFE_ITALIC},
      {" smiles at everyone", RGB(0, 0, 255), CFE_ITALIC},
      {"Is that you", RGB(255, 0, 0), 0},
      {"ME", RGB(0, 0, 160), CFE_BOLD | CFE_ITALIC},
      {"<b>Step</b> in", RGB(255, 0, 0), 0},
      {"whispers", RGB(128, 0, 0), CFE_BOLD},
      {"Ada bows", RGB(255, 0, 0), 0},
      {"Guide", RGB(255, 0, 255), CFE_BOLD},
      {"Mind the fountain", RGB(255, 0, 255), 0},
      {"said an hour ago", RGB(192, 192, 192), 0},
  };
  for (const auto& look : kLooks) {
    EXPECT_EQ(RunOf(Public(), look.text).format.crTextColor, look.colour) << look.text;
    // Compares all the effects at once, so a style too many fails as well as one that is missing.
    EXPECT_EQ(RunOf(Public(), look.text).format.dwEffects, look.style) << look.text;
  }
  EXPECT_EQ(RunOf(Public(), "Dr.").format.yOffset, 70);
  EXPECT_LT(RunOf(Public(), "of York").format.yHeight, RunOf(Public(), "Ada bows").format.yHeight);
  EXPECT_THAT(Shown(Public()), Not(HasSubstr("Guide whispers")));
  EXPECT_THAT(PublicLog(), Not(HasSubstr("an hour ago")));
  shell.MoveWindow(0, 0, 480, 400);
  tabs->MoveWindow(shell.GetClientRect());
  SaveScreenshot(shell, "chat_lines");
}

TEST_F(ChatLines, MembersTakeTheWorldsColoursInTurn) {
  for (const char* colour : {"1,0,0", "2,0,0", "3,0,0"}) AddUserColour(colour);
  Start();
  // Member numbers go round the three colours, counted from 1: 4 wraps to the first, and 0 wraps
  // back to the third.
  for (const auto& [id, red] : {std::pair{1, 1}, {3, 3}, {0, 3}, {4, 1}, {2, 2}}) {
    Public().SetUserColour(id);
    Public().OnChatText("line", "Bo", kChatFromOther, false, 0, false);
    EXPECT_EQ(RunOf(Public(), "line").format.crTextColor, RGB(red, 0, 0)) << id;
  }
  // The colours are kept outside the fixture, so they would still be there for the next test.
  ClearUserColours();
}

TEST_F(ChatLines, HebrewStandsAtTheRightUnderAMirroredHeader) {
  Settings().SetInt("[World Params]rightaligned", 1);
  Settings().SetInt("[World Params]nochatdetails", 0);
  SetCodePage(1255);
  Start({.publicInfo = {{"int", "דוד  כהן "}}});
  model.RequestAvatarPublicInfo(Avatar("Ada"));
  Settle();
  ada->Say("in English");
  // The alignment follows the letters of each line and not the setting: this line goes to the
  // right although it begins with a digit, while the English one stays at the left.
  ada->Say("2\xf9\xec\xe5\xed \xec\xeb\xe5\xec\xed!");  // in code page 1255
  Settle();

  EXPECT_EQ(RunOf(Public(), "in English").alignment, PFA_LEFT);
  EXPECT_EQ(RunOf(Public(), "2שלום לכולם!").alignment, PFA_RIGHT);
  const CRichEditCtrl::Run name = RunOf(Public(), "דוד");
  const CRichEditCtrl::Run detail = RunOf(Public(), "כהן");
  EXPECT_EQ(detail.format.yOffset, 70);
  EXPECT_GT(name.middle.x, shell.GetClientRect().CenterPoint().x);
  EXPECT_LT(name.middle.x, detail.middle.x);
  EXPECT_LT(Public().GetDlgItem(CKorvoUIChat::kOptionsButton)->GetWindowRect().left,
            Public().GetInput().GetWindowRect().left);
  // The send arrow points to the left, away from the input beside it: its notch is on the right.
  const std::vector<CWnd*> controls = Public().GetChildren();
  CWnd& send = **std::ranges::find_if(controls, [](CWnd* control) {
    return dynamic_cast<CBitmapButton*>(control) != nullptr &&
           control->GetDlgCtrlID() == CKorvoUIChat::kSendButton;
  });
  // The corner pixel gives the background: the notch at x 14 has the same colour, and the body of
  // the arrow at x 8 has another.
  EXPECT_EQ(PixelAt(send, {14, 11}), PixelAt(send, {1, 1}));
  EXPECT_NE(PixelAt(send, {8, 11}), PixelAt(send, {1, 1}));
  EXPECT_THAT(PublicLog(), HasSubstr("<p align=right><FONT COLOR='#ff0000'>2שלום לכולם!</FONT>"));
  SaveScreenshot(shell, "chat_hebrew");
  OnNextMenu([](CMenu&) { SaveMenuScreenshot("chat_options_menu_right"); });
  ClickButton(Public(), CKorvoUIChat::kOptionsButton);
}

TEST_F(ChatLines, AccentsAndChineseSurviveTheWholeWayAlsoAtTheLimit) {
  Start();
  // The limit is 255 bytes, and é takes 2 while 好 takes 3. The loop stops at 2 + 85 * 3 = 257, and
  // the last whole character within the limit ends at 2 + 84 * 3 = 254. A cut at 255 would leave
  // one byte of a broken character.
  std::string typed = "é";
  while (typed.size() < 255) typed += "好";
  const std::string sent = typed.substr(0, 254);
  for (const auto& [text, expected] :
       {std::pair<std::string, std::string>{"Grüße, 世界", "Grüße, 世界"}, {typed, sent}}) {
    ada->Forget();
    Say(Public(), text);
    EXPECT_THAT(ada->Heard(), ElementsAre(expected));
    // The breaks on both sides show that the line has nothing before or after the text.
    EXPECT_THAT(Shown(Public()), HasSubstr("\n" + expected + "\n"));
    EXPECT_THAT(PublicLog(), HasSubstr("<I>" + expected + "</I>"));
  }
}

TEST_F(ChatLines, AMembersLineStaysOneLineWithItsOtherControlCharactersShownAsInTheLog) {
  Start();
  // A break or a run of tabs would start what looks like a line of its own, under nobody's name.
  ada->Say("one\ttwo\rBo :\nthree" + std::string(40, '\t') + "four\x1b[2J");
  Settle();
  Public().AddSystemLine("Network error\n(Error Code = 5)");
  // Each break and each tab turns into one space, so the 40 tabs become 40 spaces, and the escape
  // character is shown by its visible symbol.
  EXPECT_THAT(Shown(Public()), HasSubstr("\none two Bo : three" + std::string(40, ' ') + "four\u241b[2J\n"));
  EXPECT_THAT(Shown(Public()), HasSubstr("\nNetwork error\n(Error Code = 5)\n")) << "the client's own lines";
  // The log keeps the tabs and marks each CR with a symbol. The LF before "three" has one too,
  // because a lone LF gets a CR on its way through the network.
  EXPECT_THAT(PublicLog(), HasSubstr("one\ttwo\u240d\nBo :\u240d\nthree\t"));
}

TEST_F(ChatLines, MacrosAndKeywordsCarryTheirGestures) {
  Start();
  // A macro goes out as its expanded text in a command, a keyword line as it was typed, and the
  // gesture follows as a message of its own. Macros are found in either case but only at the start
  // of a word. "Othello says hello" plays nothing, neither for the letters in the name nor for the
  // last word.
  const struct {
    const char* typed;
    std::vector<std::string> heard;
  } kCases[] = {
      {"/G1", {ChatCommand("Me waves hello to everyone", CHATCMD_TEXTGESTURE, ""), Gesture("0")}},
      {"Hello all", {"Hello all", Gesture("0")}},
      {"so cool!", {"so cool!", Gesture("8")}},
      {"Othello says hello", {"Othello says hello"}},
      {"see a/g2", {"see a/g2"}},
  };
  for (const auto& [typed, heard] : kCases) {
    ada->Forget();
    Say(Public(), typed);
    EXPECT_EQ(ada->Heard(), heard) << typed;
  }
}

TEST_F(ChatLines, AMacroAddressesTheSelectedMemberAndSpokenCommandsAreDropped) {
  Start();
  RecordingListTabs lists;
  lists.selected = Avatar("Ada");
  const RecordingVoice voice;
  // With a voice present the bracketed command is taken out, but the space before it stays, hence
  // the one after "Ada" in the line that is heard.
  Say(Public(), "/g2 [:rate 300]");
  EXPECT_THAT(ada->Heard(), ElementsAre(ChatCommand("Me likes Ada ", CHATCMD_TEXTGESTURE, ""), Gesture("1")));
}

TEST_F(ChatLines, ANameTypedAfterAMacroIsItsTargetOnce) {
  Settings().SetString("[ChatMacro]id09", "/g9");
  // This macro has a place for the speaker alone, %1, and none for a target. Words typed after it
  // are therefore plain text, even while Ada is selected.
  Settings().SetString("[ChatMacro]text09", "%1 laughs");
  Start();
  RecordingListTabs lists;
  // Each row: what is typed, whether Ada is selected, the line that goes out, and the gesture it plays.
  const struct {
    const char* typed;
    bool adaSelected;
    const char* said;
    const char* gesture;
  } kCases[] = {
      {"/g1 Alice", false, "Me waves hello to Alice", "0"},
      {"/g4 Bob", true, "Me smiles at Bob", "3"},
      {"/G1   Alice  ", true, "Me waves hello to Alice", "0"},
      {"well /g1 Alice", false, "well Me waves hello to Alice", "0"},
      {"/g1 Alice /g4 Bob", false, "Me waves hello to Alice Me smiles at Bob", "0"},
      {"/g1 Alice /g1 Bob", false, "Me waves hello to Alice Me waves hello to Bob", "0"},
      {"/g1 /g1 Bob", true, "Me waves hello to Ada Me waves hello to Bob", "0"},
      {"/g1", true, "Me waves hello to Ada", "0"},
      {"/g9 out loud", true, "Me laughs out loud", nullptr},
  };
  // A typed name goes before the selected member. In "/g1 /g1 Bob" another macro follows the
  // first, so that one falls back to Ada and the second takes Bob. Several macros in a line still
  // make one command, and only the first plays its gesture.
  for (const auto& [typed, adaSelected, said, gesture] : kCases) {
    lists.selected = adaSelected ? Avatar("Ada") : -1;
    ada->Forget();
    Say(Public(), typed);
    std::vector<std::string> heard{ChatCommand(said, CHATCMD_TEXTGESTURE, "")};
    if (gesture) heard.push_back(Gesture(gesture));
    EXPECT_EQ(ada->Heard(), heard) << typed;
  }
}

TEST_F(ChatLines, ModerationTakesTextsToTheModeratorWhoEndsItByLeaving) {
  // Switches off the notices of coming and going, so Ada's leaving at the end adds no line.
  Settings().SetInt("[User]JoinMessageEnabled", 0);
  Start();
  const auto bo = AddMember("Bo");
  ASSERT_TRUE(network.community().StartModeration(ada->id(), "Public"));
  Settle();
  ada->Forget();
  bo->Forget();
  Say(Public(), "/g1");
  // Under moderation the gesture's number travels inside the command instead of in a second
  // message, and only the moderator hears it.
  EXPECT_THAT(ada->Heard(), ElementsAre(ChatCommand("Me waves hello to everyone", CHATCMD_MODERATED, "0")));
  EXPECT_THAT(bo->Heard(), ElementsAre());

  // A star lets the user speak to everyone although the moderation goes on.
  ASSERT_TRUE(network.community().SetStar(model.GetAvatarId(model.GetOwnAvatarKey()), "Public", true));
  Settle();
  bo->Forget();
  Say(Public(), "hello");
  EXPECT_THAT(bo->Heard(), ElementsAre("hello"));

  ada->LeaveGroup("Public");
  Settle();
  EXPECT_FALSE(model.TestHandleFlag(model.GetPublicGroupKey(), kHandleModerated));
  EXPECT_THAT(Shown(Public()), Not(HasSubstr("has left")));
}

TEST_F(ChatLines, ComingAndGoingIsAnnouncedUnlessTheMemberIsIgnored) {
  Start();
  const auto bo = AddMember("Bo");
  // Bo had already entered when he was ignored, so only the notice of his leaving can be expected
  // to be absent.
  model.SendMessage(WM_KORVO_UI_IGNORE, Avatar("Bo"));
  ada->LeaveGroup("Public");
  bo->LeaveGroup("Public");
  Settle();
  EXPECT_THAT(Shown(Public()), HasSubstr("Ada has joined the group"));
  EXPECT_THAT(Shown(Public()), HasSubstr("Ada has left the group"));
  EXPECT_THAT(Shown(Public()), Not(HasSubstr("Bo has left")));
}

}  // namespace
}  // namespace korvo::test
