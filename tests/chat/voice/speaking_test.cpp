#include "chat/chat_tab_ctrl.h"
#include "chat/voice/speech_text.h"
#include "control/app/text.h"
#include "platform/sound/ring_buffer.h"
#include "session/public_info.h"
#include "tests/chat/voice/voice_fixture.h"
#include "ui/lists/member_voice.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr char kLine[] = "Hello, we are all in the main room now";

/** Leaves out the gaps, which grow when the engine falls behind the speeded-up speakers. */
double SecondsOfSound(std::string samples) {
  std::erase(samples, '\x80');
  return SecondsOfSpeech(samples);
}

TEST(SpeechText, SplitsALineIntoWhatIsShownAndWhatIsSpoken) {
  const struct {
    const char* text;
    bool received;
    const char *display, *speech;
    bool hasCommands;
  } kCases[] = {
      {"", true, "", "", false},
      {"plain ]", false, "plain ]", "plain ]", false},
      {"Hello [:np]world", true, "Hello world", "Hello [:np]world", true},
      {"Hello [:np]world", false, "Hello world", "Hello [:np]world", true},
      {"Call [:DIAL 123] now", true, "Call  123 now", "Call [:DIAL 123] now", true},
      {"Call [:dial 123] now", false, "Call [:dial 123] now", "Call [:dial 123] now", true},
      {"[:dial 1][:np]", false, " 1", "[:dial 1][:np]", true},
      {"[:nb]Hi [:np", true, "[:nb]Hi [:np", "Hi ", false},
      {"Hi [:np", false, "Hi ", "Hi [:np", false},
  };
  for (const auto& row : kCases) {
    const SplitText split = StripSpeechCommands(row.text, row.received);
    EXPECT_EQ(split.display, row.display);
    EXPECT_EQ(split.speech, row.speech);
    EXPECT_EQ(split.hasCommands, row.hasCommands) << row.text;
  }
}

TEST(SpeechText, GivesTheParserASpeedForEveryRate) {
  std::vector<int> speeds;
  for (const int rate : {INT_MIN, 87, 88, 212, 224, 225, 374, 375, INT_MAX})
    speeds.push_back(ParserSpeed(rate));
  EXPECT_THAT(speeds, ElementsAre(0, 0, 1, 5, 5, 6, 8, 9, 9));
}

class Speaking : public VoiceTest {
 protected:
  RecordingChatTabs tabs;
};

TEST_F(Speaking, ALineIsHeardInItsSendersVoiceAndRate) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada", {.publicInfo = {{"tts", "T=7,R=120"}}});
  ada->Say(kLine);
  const std::string slowWoman = Listen();
  ada->Say(ChatCommand("", CHATCMD_VOICESETTINGS, "TYPE=2,RATE=300"));
  ada->Say(kLine);
  const std::string fastMan = Listen();

  EXPECT_GT(PitchOf(slowWoman), 180);
  EXPECT_THAT(PitchOf(fastMan), testing::AllOf(testing::Gt(50), testing::Lt(110)));
  EXPECT_GT(SecondsOfSound(slowWoman), 1.5 * SecondsOfSound(fastMan));
}

TEST_F(Speaking, HistoryAMutedMemberAndABackgroundTabAreSilent) {
  const auto ada = AddMember("Ada");
  ada->Say("before");
  ASSERT_TRUE(LogIn());
  EXPECT_EQ(SecondsOfSpeech(Listen()), 0);

  RunVoiceCommand(model, kCmdMuteVoice, Avatar("Ada"));
  ada->Say("muted");
  EXPECT_EQ(SecondsOfSpeech(Listen()), 0);

  RunVoiceCommand(model, kCmdMuteVoice, Avatar("Ada"));
  ada->Say("heard");
  EXPECT_GT(SecondsOfSpeech(Listen()), 0.1);

  model.RequestGroupStart("Chess", "0", kGroupAccessOpen, true);
  Settle();
  ada->Say("behind");
  EXPECT_EQ(SecondsOfSpeech(Listen()), 0);
  EXPECT_THAT(tabs.TakeLines(), testing::IsSupersetOf({"Ada(history): before", "Ada: muted", "Ada: behind"}));
}

TEST_F(Speaking, SpeechOfAnyLengthIsHeardWhole) {
  voice.SetVoiceActive(true);
  voice.SpeakText("a", 0, 400, "", 0);
  EXPECT_THAT(SecondsOfSound(Listen()), testing::AllOf(testing::Gt(0.03), testing::Lt(0.37)));

  // A minute and more, made far faster than it is played: the buffer holds 47 seconds.
  StartTracing();
  std::string longSpeech = "first";
  for (int second = 0; second < 70; ++second) longSpeech += "[:pause 1000]";
  voice.SpeakText(longSpeech + "last", 0, 200, "", 0);
  EXPECT_GT(SecondsOfSpeech(Listen()), 70.5);
  EXPECT_THAT(Trace(), Not(HasSubstr("PlayDSound() error")));
}

TEST_F(VoiceTest, AChangeOfTabStopsTheSpeech) {
  CKorvoChatTabCtrl tabs(&shell);
  tabs.MoveWindow(shell.GetClientRect());
  ASSERT_TRUE(LogIn());
  model.RequestGroupStart("Chess", "0", kGroupAccessOpen, true);
  Settle();
  for (int line = 0; line < 100; ++line) voice.SpeakText(kLine, 0, 100, "", 0);
  ASSERT_TRUE(Await([this] { return SecondsOfSpeech(speakers.Played()) > 0; }));
  Click(tabs, tabs.GetItemRect(0).CenterPoint());
  EXPECT_FALSE(voice.IsSpeaking());
  EXPECT_LT(SecondsOfSpeech(Listen()), 100);
}

TEST_F(Speaking, WithoutASoundDeviceTheChatWorksOn) {
  const ScopedVariable noDevice("SDL_AUDIODRIVER", "none");
  voice.SetVoiceActive(true);
  EXPECT_FALSE(IsVoiceMenuOffered());
  AnswerNextDialog(IDOK);
  EXPECT_FALSE(voice.CheckVoiceSettings());
  EXPECT_THAT(shell.boxTexts, ElementsAre(FormatSetting("[ErrorMessages]dsError001", "DSERR_NODRIVER")));

  ASSERT_TRUE(LogIn());
  AddMember("Ada")->Say("Hello [:np]world");
  Settle();
  EXPECT_THAT(tabs.TakeLines(), testing::Contains("Ada: Hello world"));
  EXPECT_FALSE(voice.IsSpeaking());
}

TEST_F(Speaking, TheBrowsersSoundSystemIsSharedWhenItHasOne) {
  struct World final : WorldView {
    void PassChatText(ModelKey, const std::string&, const std::string&) override {}
    ComPtr<IUnknown> GetBrowserObject(int number) override {
      return number == 7 ? MakeObject<sound::SoundSystem>() : nullptr;
    }
    Registration registration{*this};
  } world;
  StartTracing();
  voice.SetVoiceActive(true);
  voice.SpeakText("shared", 0, 200, "", 0);
  EXPECT_GT(SecondsOfSpeech(Listen()), 0.1);
  EXPECT_THAT(Trace(), Not(HasSubstr("CreateDirectSound")));
}

TEST_F(Speaking, ADictionaryErrorIsShownWithItsReasonAndStaysPending) {
  home.Write("speech/vtxus/language.ini", "[Language]\nvoice=zz\n");
  AnswerNextDialog(IDOK);
  voice.SetVoiceActive(true);
  EXPECT_THAT(shell.boxTexts, ElementsAre(testing::ContainsRegex(":\n\nThe dictionary .*zz_dict.*= -110")));
  EXPECT_EQ(home.Read("dtdic.log"), "");
  EXPECT_FALSE(voice.ShowVoiceError(false));
}

TEST_F(Speaking, ASecondControlIsLeftOut) {
  {
    const CKorvoVoiceCtrl second(&shell);
    EXPECT_EQ(second.GetSafeHwnd(), kNoWindow);
  }
  EXPECT_EQ(CKorvoVoiceCtrl::GetVoiceCtrl(), &voice);
  EXPECT_EQ(VoiceOutput::Get(), &voice);
}

TEST_F(ClientTest, InARightToLeftWorldHebrewIsPronouncedAndNotSpelledOut) {
  const SoundCapture speakers;
  // The control makes its parts before it reads the world file.
  CKorvoVoiceCtrl voice(&shell);
  Settings().SetInt("[World Params]rightaligned", 1);
  voice.SetVoiceActive(true);
  voice.SpeakText("שלום", 0, 200, "", 0);
  ASSERT_TRUE(Eventually(
      [&] { return RunUntil([&] { return !voice.IsSpeaking(); }, std::chrono::milliseconds(1)); }));
  voice.SetVoiceActive(false);
  EXPECT_THAT(SecondsOfSound(speakers.Played()), testing::AllOf(testing::Gt(0.2), testing::Lt(1)));
}

TEST_F(Speaking, TheMemberMenuLetsOneHearAVoiceOrSaysWhyNot) {
  network.community().AddBot({.nickname = "Guide", .place = "Plaza"});
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  ASSERT_TRUE(IsVoiceMenuOffered());
  RunVoiceCommand(model, kCmdSpeakSample, Avatar("Ada"));
  EXPECT_GT(SecondsOfSpeech(Listen()), 0.5);

  RunVoiceCommand(model, kCmdSpeakSample, Avatar("Ada"));
  RunVoiceCommand(model, kCmdMuteAllVoices, Avatar("Ada"));
  EXPECT_FALSE(voice.IsSpeaking());

  model.GetPublicInfo(Avatar("Ada"))->SetVoiceEnabled(false);
  for (const char* name : {"Ada", "Guide"}) {
    AnswerNextDialog(IDOK);
    RunVoiceCommand(model, kCmdSpeakSample, Avatar(name));
  }
  EXPECT_THAT(shell.boxTexts,
              ElementsAre(Text("[ErrorMessages]ttsError003"), Text("[ErrorMessages]ttsError004")));
}

}  // namespace
}  // namespace korvo::test
