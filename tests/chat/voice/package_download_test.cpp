/*
 * Takes a speech package all the way from the offer to audible speech. Each test publishes an
 * archive and its signature on a local server, queues the answers to the coming dialogs, starts
 * the download and then pumps messages until a box or a status text appears. The outcome is read
 * from those texts, from the files under speech/ and from the length of the speech produced.
 * Answers are used up in the order in which they were queued, so that order must match the
 * dialogs.
 */
#include "platform/os/process.h"
#include "platform/os/strings.h"
#include "tests/chat/voice/voice_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/publisher.h"
#include "ui/lists/member_voice.h"

namespace korvo::test {
namespace {

using Offer = CKorvoVoiceDownloadDlg;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kGerman = 1;
constexpr char kPackagePath[] = "/pub/setupfeed/43/vtxgr.zip";
constexpr char kInstalled[] = "speech/vtxgr/language.ini";

class SpeechPackage : public VoiceTest {
 protected:
  // Makes the signatures of this publisher acceptable and points the European download at the
  // local server. A Publisher created elsewhere has no such trust.
  SpeechPackage() {
    publisher.BeTrustedIn(home.path());
    Settings().SetString("[Download]de", europe.Url("/"));
  }

  /** Zips a package with the real tool. `secondName` has 12 bytes, and is put in afterwards. */
  std::string Pack(const std::string& secondName = "licence.text") {
    const std::string archive = work.path() + "vtxgr.zip";
    // The zip tool adds to an archive that already exists, so an earlier one has to go first.
    os::RemoveFile(archive);
    os::WriteFile(work.path() + "language.ini", "[Language]\nvoice=de\n" + std::string(500, '\n'));
    // Four bytes gain nothing from compression, so zip stores them as they are. That lets a test
    // find "free" in the archive and damage it.
    os::WriteFile(work.path() + "licence.text", "free");
    EXPECT_EQ(os::Process({"zip", "-qj", archive, work.path() + "language.ini", work.path() + "licence.text"})
                  .Wait(),
              0);
    // An archive records the length of its names and the offsets of its entries. A name of the
    // same length, such as ../../../out with its 12 characters, leaves those valid.
    return Replaced(os::ReadFile(archive).value(), "licence.text", secondName);
  }

  // Signs the archive and serves both, the signature under the same path with .minisig added.
  void Publish(const std::string& archive, const Publisher& signer, const std::string& path = kPackagePath) {
    os::WriteFile(work.path() + "signed", archive);
    signer.Sign(work.path() + "signed");
    europe.Serve(path, archive);
    europe.Serve(path + ".minisig", os::ReadFile(work.path() + "signed.minisig").value());
  }

  // Answers the next offer by choosing Europe, the one place whose server is real here. Call it
  // before the step that makes the offer appear.
  static void AcceptOffer() {
    OnNextDialog([](CDialog& offer) {
      EXPECT_THAT(LayoutFaults(offer), IsEmpty());
      offer.Item<CButton>(Offer::kEurope).SetCheck(true);
      Click(offer.Item(IDOK));
    });
  }

  /** Returns the text of the box that ends the download. */
  std::string Download() {
    shell.boxTexts.clear();
    // The offer comes first and the closing box second, so their answers are queued in this order.
    // If no box appears in time, the result is an empty string.
    AcceptOffer();
    AnswerNextDialog(IDOK);
    voice.DownloadLanguage(kGerman, false, kDownloadFromNorthAmerica);
    return PumpUntil([this] { return !shell.boxTexts.empty(); }) ? shell.boxTexts[0] : "";
  }

  // Returns 0 as long as no German voice is installed, which makes it a test of whether the
  // package can be used.
  double SecondsOfGerman() {
    voice.SpeakText("Guten Tag", 0, 200, "", kGerman);
    return SecondsOfSpeech(Listen());
  }

  os::TemporaryDirectory work;
  Publisher publisher;
  HttpServer europe;
};

TEST_F(SpeechPackage, IsOfferedByAGermanWorldAndSpeaksOnceItHasArrived) {
  // The padding behind the archive gives the progress display more than one kilobyte to count, and
  // must not keep the archive from being read.
  Publish(Pack() + std::string(40'000, ' '), publisher);
  Settings().SetInt("[World Params]voicelang", kGerman);
  // The server keeps the file back until Release, so the checks in between run during the
  // download.
  europe.Hold(kPackagePath);
  AcceptOffer();
  voice.SetVoiceActive(true);
  EXPECT_TRUE(PumpUntil([this] { return !shell.statusTexts.empty(); }));
  EXPECT_EQ(SecondsOfGerman(), 0);
  // Asking for the voice settings now brings up a box saying that the download is under way, the
  // first of the two boxes compared below.
  AnswerNextDialog(IDOK);
  EXPECT_FALSE(voice.CheckVoiceSettings());

  AnswerNextDialog(IDOK);
  europe.Release(kPackagePath);
  ASSERT_TRUE(PumpUntil([this] { return shell.boxTexts.size() == 2; }));
  EXPECT_THAT(shell.boxTexts, ElementsAre("Download voice software ...", Text("[ErrorMessages]ttsError007")));
  EXPECT_EQ(shell.statusTexts.back(), "Download voice software ... 41 of 41 KB");
  EXPECT_GT(SecondsOfGerman(), 0.4);
  EXPECT_TRUE(voice.CheckVoiceSettings());
}

TEST_F(SpeechPackage, ABadOneLeavesTheInstalledOneSpeaking) {
  const std::string installed = "[Language]\nvoice=de\n; the old one";
  home.Write(kInstalled, installed);
  voice.SetVoiceActive(true);
  const std::string good = Pack();
  StartTracing();
  // A row holds one way to spoil a good package, the key of the message the user must see, and
  // words the trace must contain. The last three rows are signed properly: they pass the signature
  // check and have to be caught by their content.
  const struct {
    const char* name;
    std::function<void()> spoil;
    const char* box;
    const char* trace;
  } kFaults[] = {
      {"a stranger's", [&] { Publish(good, Publisher()); }, "[ErrorMessages]setupUntrusted",
       "signature is no"},
      {"changed", [&] { europe.Serve(kPackagePath, good + " "); }, "[ErrorMessages]setupUntrusted",
       "trusted"},
      {"cut off", [&] { europe.ServeCutOff(kPackagePath, good); }, "[ErrorMessages]setupIncomplete",
       "download"},
      {"unsigned", [&] { europe.Fail(kPackagePath + std::string(".minisig"), 404); },
       "[ErrorMessages]setupUnsigned", "no signature"},
      {"no archive", [&] { Publish(good.substr(0, good.size() / 2), publisher); },
       "[ErrorMessages]ttsError008", "content"},
      {"damaged", [&] { Publish(Replaced(good, "free", "fees"), publisher); }, "[ErrorMessages]ttsError008",
       "content"},
      {"escaping", [&] { Publish(Pack("../../../out"), publisher); }, "[ErrorMessages]ttsError008",
       "content"},
  };
  for (const auto& [name, spoil, box, trace] : kFaults) {
    // Starts from a good package each time, so that a fault from the round before does not carry
    // over.
    Publish(good, publisher);
    spoil();
    // Remembers the length of the trace, so that only what this round adds is searched.
    const size_t traced = Trace().size();
    EXPECT_EQ(Download(), Text(box)) << name;
    EXPECT_THAT(Trace().substr(traced), testing::HasSubstr("OnDownloadDone(FAILED: vtxgr.zip: ")) << name;
    EXPECT_THAT(Trace().substr(traced), testing::HasSubstr(trace)) << name;
    EXPECT_EQ(home.Read(kInstalled), installed) << name;
  }
  EXPECT_FALSE(os::FileExists(home.path() + "out"));
  // The installed package is the only entry, so the failed attempts have left nothing behind.
  EXPECT_EQ(os::ListDirectory(home.path() + "speech/").size(), 1U);
  EXPECT_GT(SecondsOfGerman(), 0.4);

  // A good package still gets through after the failures and replaces the old one, bringing the
  // licence file that was not there before.
  Publish(good, publisher);
  EXPECT_EQ(Download(), Text("[ErrorMessages]ttsError007"));
  EXPECT_EQ(home.Read("speech/vtxgr/licence.text"), "free");
}

TEST_F(SpeechPackage, AskedForInTheOptionsSilencesTheVoiceOnlyWhileItArrives) {
  constexpr char kEnglishPath[] = "/pub/setupfeed/43/vtxus.zip";
  Publish(Pack(), publisher, kEnglishPath);
  europe.Hold(kEnglishPath);
  voice.SetVoiceActive(true);
  // The button in the settings leads to the offer, so its answer is queued ahead of that of the
  // offer.
  AnswerNextDialog(CKorvoVoiceSettingsDlg::kDownloadButton);
  AcceptOffer();
  RunOwnVoiceSettings(model);
  ASSERT_TRUE(PumpUntil([this] { return !shell.statusTexts.empty(); }));
  EXPECT_FALSE(voice.IsVoiceActive());

  // While the package is arriving, the options bring up a box instead of the settings dialog.
  AnswerNextDialog(IDOK);
  RunOwnVoiceSettings(model);
  EXPECT_THAT(shell.boxTexts, ElementsAre("Download voice software ..."));

  AnswerNextDialog(IDOK);
  europe.Release(kEnglishPath);
  ASSERT_TRUE(PumpUntil([this] { return shell.boxTexts.size() == 2; }));
  EXPECT_EQ(shell.boxTexts[1], Text("[ErrorMessages]ttsError007"));
  EXPECT_EQ(shell.statusTexts.back(), "Download voice software ... 1 of 1 KB");  // less than a kilobyte
  // The voice was on before the download and comes back by itself.
  EXPECT_TRUE(voice.IsVoiceActive());
  AnswerNextDialog(IDCANCEL);
  RunOwnVoiceSettings(model);
}

TEST_F(SpeechPackage, IsNotOfferedAgainUnbiddenOnceTheUserHasChosenNotNow) {
  Settings().SetInt("[World Params]voicelang", kGerman);
  OnNextDialog([](CDialog& offer) {
    offer.Item<CButton>(Offer::kNotNow).SetCheck(true);
    Click(offer.Item(IDOK));
  });
  voice.SetVoiceActive(true);
  // The group that starts next, in the same language, opens no second offer.
  EXPECT_FALSE(voice.SetLanguage(kGerman, true));
  // "Not now" leaves the stored permission to ask at 1. A check that the user starts still brings
  // up the offer, which is cancelled here.
  EXPECT_EQ(Text("[Voice]download"), "1");

  AnswerNextDialog(IDCANCEL);
  EXPECT_FALSE(voice.CheckVoiceSettings());
}

TEST_F(SpeechPackage, IsOfferedAgainUntilTheUserHasHadEnough) {
  voice.SetVoiceActive(true);
  // North America's server does not exist, and Europe's lacks the file.
  OnNextDialog([](CDialog& offer) {
    offer.Item<CButton>(Offer::kNorthAmerica).SetCheck(true);
    Click(offer.Item(IDOK));
  });
  // Confirms the box after the first failure. The second failure, with Europe chosen, leads
  // straight to the next offer, so one box is all there is.
  AnswerNextDialog(IDOK);
  AcceptOffer();
  OnNextDialog([this](CDialog& offer) {
    // After the failures "not now" is preselected, so confirming without a choice would not start
    // another attempt.
    EXPECT_TRUE(offer.Item<CButton>(Offer::kNotNow).GetCheck());
    EXPECT_FALSE(voice.SetLanguage(kGerman, true));  // No second offer opens over this one.
    offer.Item<CButton>(Offer::kDontAskAgain).SetCheck(true);
    SaveScreenshot(offer, "voice_download");
    Click(offer.Item(IDOK));
  });
  EXPECT_FALSE(voice.SetLanguage(kGerman, true));
  // "Don't ask again" is stored as 0. From then on a change of language makes no offer, but the
  // user's own check still does.
  ASSERT_TRUE(PumpUntil([] { return Text("[Voice]download") == "0"; }));
  EXPECT_THAT(shell.boxTexts, ElementsAre(Text("[ErrorMessages]ttsError006")));

  EXPECT_FALSE(voice.SetLanguage(kGerman, true));
  AnswerNextDialog(IDCANCEL);
  EXPECT_FALSE(voice.CheckVoiceSettings());
}

}  // namespace
}  // namespace korvo::test
