/*
 * Runs the speech control against a message window that collects the samples sent to it, then
 * measures their length and pitch. Say speaks one line, pumps messages until the control is idle
 * and takes away what was heard. German depends on a package written into a temporary home
 * directory. The resampler is tested on its own with sine tones.
 */
#include "platform/speech/multi_lang_ctrl.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "platform/os/files.h"
#include "platform/speech/resampler.h"
#include "tests/support/listening.h"
#include "tests/support/ui/ui.h"

namespace korvo::speech {
namespace {

using test::PitchOf;
using test::SecondsOfSpeech;

constexpr int kGerman = 1;
constexpr char kLine[] = "Hello, we are all in the main room now";

class Listener : public CWnd {
 public:
  Listener() {
    On(WM_USER, &Listener::OnSamples);
    CreateMessageWindow();
  }

  std::string heard;

 private:
  void OnSamples(size_t size, const void* samples) { heard.append(static_cast<const char*>(samples), size); }
};

class MultiLangCtrl : public testing::Test {
 protected:
  std::string Say(const std::string& text, int type = 0, int rate = 180, int language = 0) {
    control.PlayVoice(text, type, rate, "", language);
    EXPECT_TRUE(test::PumpUntil([this] { return !control.IsBusy(); }));
    // The exchange empties the listener, so the next call returns only its own speech.
    return std::exchange(listener.heard, "");
  }

  LanguageError InstallGerman(const std::string& description) {
    os::MakeDirectories(home.path() + "speech/vtxgr/");
    // An empty description leaves the package directory without its language.ini, which is the
    // incomplete package of the German test.
    if (!description.empty()) os::WriteFile(home.path() + "speech/vtxgr/language.ini", description);
    control.ReinitLanguage(kGerman);
    return control.GetLastError();
  }

  // The order matters: control is built from the listener's address and the path of home, and is
  // destroyed before both.
  os::TemporaryDirectory home;
  Listener listener;
  CVtxMultiLangCtrl control{&listener, home.path(), WM_USER};
};

TEST_F(MultiLangCtrl, HasNineVoicesOfDifferentPitch) {
  std::vector<int> pitch;
  for (int type = 0; type < kVoiceTypes; ++type) {
    const std::string speech = Say(kLine, type);
    EXPECT_GT(SecondsOfSpeech(speech), 1) << type;
    pitch.push_back(PitchOf(speech));
  }
  // From the whisper, which has none, over the men and the women to the child.
  const int kRising[] = {8, 2, 3, 0, 4, 1, 6, 7, 5};
  // Each voice must lie more than 5 percent above the one before, so after 100 Hz more than 105 is
  // needed.
  for (int step = 1; step < kVoiceTypes; ++step) {
    EXPECT_GT(pitch[kRising[step]], pitch[kRising[step - 1]] * 1.05) << testing::PrintToString(pitch);
  }
}

TEST_F(MultiLangCtrl, SpeaksAtTheRateAndReadsMarkupAsWords) {
  // Half the rate should take twice as long; a ratio from 1.6 to 2.4 passes.
  EXPECT_NEAR(SecondsOfSpeech(Say(kLine, 0, 120)) / SecondsOfSpeech(Say(kLine, 0, 240)), 2, 0.4);
  // A break that was obeyed would alone last 60 seconds, which the upper limit rules out. The
  // lower limit shows that the words of the tag are spoken.
  EXPECT_THAT(SecondsOfSpeech(Say("a <break time='60s'/> b")),
              testing::AllOf(testing::Gt(1.5), testing::Lt(10)));
}

TEST_F(MultiLangCtrl, SpeaksGermanOnlyWithASoundPackage) {
  control.SetLanguage(kGerman);
  EXPECT_EQ(control.GetLastError(), kPackageMissing);
  EXPECT_EQ(control.GetDLLName(), "vtxgr");
  EXPECT_EQ(Say("777", 0, 180, kGerman), "");

  EXPECT_EQ(InstallGerman(""), kPackageIncomplete);
  // The voice must be a plain name: one with a path makes the package unusable, while an unknown
  // name such as "zz" is reported as a dictionary error.
  EXPECT_EQ(InstallGerman("[Language]\nvoice=../de\n"), kPackageUnusable);
  EXPECT_EQ(InstallGerman("[Language]\nvoice=zz\n"), kDictionaryError);
  EXPECT_EQ(InstallGerman("[Language]\nvoice=de\n"), kLanguageReady);
  // "Ypsilon" against "why".
  EXPECT_GT(SecondsOfSpeech(Say("y.y.y.y", 0, 180, kGerman)), 1.3 * SecondsOfSpeech(Say("y.y.y.y")));
  control.CloseLanguage(kGerman);
  EXPECT_EQ(Say("777", 0, 180, kGerman), "");
}

TEST_F(MultiLangCtrl, SurvivesALineThatCrashesTheEngine) {
  std::string dotted;
  for (int letter = 0; letter < 200; ++letter) dotted += "d.";
  control.PlayVoice(dotted, 0, 450, "", 0);
  // Say waits until the control is idle, so the line of 200 "d." has been dealt with by then, and
  // a later line must still be heard.
  EXPECT_GT(SecondsOfSpeech(Say(kLine)), 1);
}

TEST_F(MultiLangCtrl, CancelDropsTheLineUnderWayAndThoseWaiting) {
  // Held samples keep the first line from finishing while the other 19 wait behind it, so Cancel
  // meets both kinds.
  control.HoldSamples(true);
  for (int line = 0; line < 20; ++line) control.PlayVoice(kLine, 0, 100, "", 0);
  test::Pump();
  EXPECT_EQ(listener.heard, "");
  control.Cancel();
  // The hold is not lifted by a call of its own, yet this line must come through. At under 0.7
  // seconds nothing of the cancelled lines can be mixed in.
  EXPECT_THAT(SecondsOfSpeech(Say("no")), testing::AllOf(testing::Gt(0.1), testing::Lt(0.7)));
}

std::string ResampledTone(double hertz) {
  std::vector<std::int16_t> second;
  second.reserve(22050);
  for (int i = 0; i < 22050; ++i) {
    second.push_back(static_cast<std::int16_t>(20000 * std::sin(2 * std::numbers::pi * hertz * i / 22050)));
  }
  Resampler resampler(22050, kSamplesPerSecond);
  // At 11050 output samples for 22050 input samples, 777 make about 389.4. The first block thus
  // ends between two output samples, and the resampler has to carry its state into the second
  // call.
  const std::string start = resampler.Convert(std::span(second).first(777));
  return start + resampler.Convert(std::span(second).subspan(777));
}

TEST(Resampler, KeepsLengthAndPitchAndRemovesWhatTheOutputCannotHold) {
  EXPECT_EQ(ResampledTone(221).size(), 11050U);
  EXPECT_EQ(PitchOf(ResampledTone(221)), 221);
  // 9000 Hz lies above 5525 Hz, half the output rate, and would come back as a false lower tone if
  // it were not filtered out. The first 50 bytes are skipped because the tone sets in abruptly
  // there.
  EXPECT_EQ(SecondsOfSpeech(ResampledTone(9000).substr(50)), 0);
}

}  // namespace
}  // namespace korvo::speech
