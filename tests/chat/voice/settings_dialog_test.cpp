#include "session/public_info.h"
#include "tests/chat/voice/voice_fixture.h"
#include "ui/lists/member_voice.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using Dlg = CKorvoVoiceSettingsDlg;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class VoiceSettings : public VoiceTest {
 protected:
  void SetUp() override { ASSERT_TRUE(LogIn()); }

  void Open(std::function<void(CDialog&)> use) {
    OnNextDialog(std::move(use));
    RunVoiceCommand(model, kCmdVoiceProperties, model.GetOwnAvatarKey());
    Settle();
  }
  CKorvoPublicInfo& Own() { return *model.GetPublicInfo(model.GetOwnAvatarKey()); }

  RecordingChatTabs tabs;
};

TEST_F(VoiceSettings, OkStoresTheVoiceAndTellsTheOthers) {
  const auto ada = AddMember("Ada");
  Open([](CDialog& dialog) {
    EXPECT_THAT(LayoutFaults(dialog), IsEmpty());
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::kRateText), "220");
    dialog.Item<CComboBox>(Dlg::kSpeakerList).SelectString("Aged male voice");
    Focus(dialog.Item(Dlg::kRateSlider));
    PressKey(VK_NEXT);
    PressKey(VK_NEXT);
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::kRateText), "180");
    SaveScreenshot(dialog, "voice_settings");
    Click(dialog.Item(IDOK));
  });
  EXPECT_THAT(ada->Heard(), ElementsAre(ChatCommand("", CHATCMD_VOICESETTINGS, "TYPE=3,RATE=180")));
  EXPECT_EQ(Own().GetVoiceType(), 3);
  EXPECT_EQ(Own().GetVoiceRate(), 180);
  EXPECT_THAT(home.Read("mvpro.ini"), testing::AllOf(HasSubstr("\ntype=3"), HasSubstr("\nrate=180")));
}

TEST_F(VoiceSettings, SwitchingTheVoiceOffGreysItsControlsStopsItAndSendsNothing) {
  const auto ada = AddMember("Ada");
  Open([this](CDialog& dialog) {
    Click(dialog.Item(Dlg::kVoiceEnabled), {6, 6});
    EXPECT_FALSE(dialog.Item(Dlg::kRateSlider).IsWindowEnabled());
    EXPECT_TRUE(dialog.Item(Dlg::kDownloadButton).IsWindowEnabled());
    for (int line = 0; line < 100; ++line) voice.SpeakText("on and on", 0, 100, "", 0);
    Click(dialog.Item(IDOK));
    EXPECT_FALSE(voice.IsSpeaking());
  });
  EXPECT_EQ(Text("[Voice]enabled"), "0");
  EXPECT_THAT(ada->Heard(), IsEmpty());
}

TEST_F(VoiceSettings, TheDownloadButtonSavesNothingAndOffersTheTwoLocations) {
  Own().SetVoiceType(12);
  OnNextDialog([](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::kSpeakerList), "Default (male) voice");
    dialog.Item<CComboBox>(Dlg::kSpeakerList).SetCurSel(5);
    Click(dialog.Item(Dlg::kDownloadButton));
  });
  Open([](CDialog& offer) {
    EXPECT_TRUE(offer.Item<CButton>(CKorvoVoiceDownloadDlg::kNorthAmerica).GetCheck());
    EXPECT_FALSE(offer.Item(CKorvoVoiceDownloadDlg::kNotNow).IsWindowVisible());
    EXPECT_FALSE(offer.Item(CKorvoVoiceDownloadDlg::kDontAskAgain).IsWindowVisible());
    EXPECT_THAT(EmptyBands(offer), IsEmpty());
    Click(offer.Item(IDCANCEL));
  });
  EXPECT_EQ(Text("[Voice]type"), "0");
}

TEST_F(VoiceSettings, OpenAgainAfterTheOfferOfADownloadIsTurnedDown) {
  for (const bool fromList : {false, true}) {
    AnswerNextDialog(Dlg::kDownloadButton);
    AnswerNextDialog(IDCANCEL);
    if (fromList) {
      RunOwnVoiceSettings(model);
    } else {
      RunVoiceCommand(model, kCmdVoiceProperties, model.GetOwnAvatarKey());
    }
    EXPECT_TRUE(voice.IsVoiceActive()) << fromList;
    auto reopened = std::make_shared<bool>(false);
    OnNextDialog([reopened](CDialog& dialog) {
      *reopened = dialog.GetDlgItem(Dlg::kRateSlider) != nullptr;
      Click(dialog.Item(IDCANCEL));
    });
    RunOwnVoiceSettings(model);
    EXPECT_TRUE(*reopened) << fromList;
  }
}

TEST_F(VoiceSettings, AreClosedToMembersWhereOnlyBotsHaveVoices) {
  EXPECT_TRUE(voice.CheckVoiceSettings());
  Settings().SetInt("[World Params]clientvoiceenable", 0);
  AnswerNextDialog(IDOK);
  EXPECT_FALSE(voice.CheckVoiceSettings());
  EXPECT_THAT(shell.boxTexts, ElementsAre(Text("[ErrorMessages]ttsError003")));
}

}  // namespace
}  // namespace korvo::test
