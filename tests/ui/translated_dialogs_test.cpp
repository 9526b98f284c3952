/*
 * Opens the client's dialogs in each language and checks that no text or control is clipped,
 * overlaps or leaves an empty band. The parameter is an index into `kLanguages`; it picks the
 * profile, the names of the screenshots and the name of the test. The fixture loads the profile
 * and sets the reading direction, and then `Check` shows one dialog after another, each closed by
 * its handler.
 */
#include "chat/invite_dialog.h"
#include "chat/voice/voice_dialogs.h"
#include "control/app/entry_dialog.h"
#include "control/app/language_dialog.h"
#include "control/app/languages.h"
#include "control/app/message_dialogs.h"
#include "control/app/register_dialog.h"
#include "control/app/text.h"
#include "platform/win/font_dialog.h"
#include "tests/ui/layout_fixture.h"
#include "ui/lists/member_objects_dialog.h"
#include "ui/lists/place_properties_dialog.h"
#include "ui/settings/firewall_dialog.h"
#include "ui/settings/personal_data_dialog.h"
#include "ui/settings/table_dialog.h"

namespace korvo::test {
namespace {

std::string NameOf(int language) { return language == 0 ? "en" : std::string(kLanguages[language].suffix); }

class TranslatedDialogs : public ClientTest, public testing::WithParamInterface<int> {
 protected:
  TranslatedDialogs() {
    // The profile comes first: the client is configured on top of it, and the reading direction is
    // read from it.
    RestartWithProfile(home.Read("mvpro-" + NameOf(GetParam()) + ".ini"));
    ConfigureClient(network, "Me");
    SetRightToLeftDialogs(Settings().GetBool("[World Params]rightaligned"));
  }
  // The direction is set for the whole process, so it would carry over into later tests.
  ~TranslatedDialogs() override { SetRightToLeftDialogs(false); }

  /** `prepare` brings out what the dialog shows only on demand. What it hides takes no room. */
  void Check(
      CDialog&& dialog, const std::function<void(CDialog&)>& prepare = [](CDialog&) {}) {
    // Holding `prepare` by reference is enough, because `RunModal` does not return until the
    // handler has ended the dialog.
    OnNextDialog([this, &prepare](CDialog& shown) {
      prepare(shown);
      EXPECT_THAT(LayoutFaults(shown), testing::IsEmpty()) << shown.GetTemplateName();
      EXPECT_THAT(EmptyBands(shown), testing::IsEmpty()) << shown.GetTemplateName();
      // Dialogs that share a template would overwrite each other's picture: the first gets no
      // number, the second "-2", the third "-3".
      const int seen = timesShown_[shown.GetTemplateName()]++;
      SaveScreenshot(shown, NameOf(GetParam()) + "-" + shown.GetTemplateName() +
                                (seen > 0 ? "-" + std::to_string(seen + 1) : ""));
      shown.EndDialog(IDCANCEL);
    });
    shell.RunModal(dialog);
  }

  std::map<std::string, int> timesShown_;
};

TEST_P(TranslatedDialogs, NothingIsClippedOrOverlaps) {
  ASSERT_TRUE(LogIn());
  // Ada must be present, as several dialogs below are about her avatar.
  const auto ada = AddMember("Ada");
  const auto chooseRow = [](CDialog& dialog) {
    Click(dialog.Item(TableDialog::kList), {10, 5});
    EXPECT_TRUE(dialog.Item(TableDialog::kDelete).IsWindowEnabled());
  };
  const auto startEntry = [](CDialog& dialog) { Click(dialog.Item(TableDialog::kNew)); };
  // A click near the corner with Ctrl and Shift held shows the extra fields. Such dialogs are
  // checked both without and with them, as the layout differs.
  const auto reveal = [](CDialog& dialog) { Click(dialog, {2, 2}, MK_CONTROL | MK_SHIFT); };

  Check(CKorvoFirewallDlg(), [](CDialog& dialog) { Click(dialog.Item(CKorvoFirewallDlg::kHttpProxy)); });
  Check(CKorvoPersonalDataDlg(model.GetOwnAvatarKey()));
  Check(CKorvoPersonalDataDlg(model.GetOwnAvatarKey()), reveal);
  Check(CKorvoPersonalDataDlg(Avatar("Ada")));
  Check(CKorvoBodyLanguageDlg(), chooseRow);
  Check(CKorvoChatMacroDlg(), startEntry);
  Check(CKorvoLanguageDlg());
  Check(CKorvoEntryDlg());
  Check(CKorvoRegisterDlg("Plaza", "http://register.invalid/"));
  Check(CKorvoErrorDlg(FormatSetting("[ErrorMessages]csLoginError", "world.invalid")));
  Check(CKorvoInfoDlg(Settings().GetString("[ErrorMessages]csError200")));
  Check(CKorvoConfirmDlg(Settings().GetString("[DialogString]avatarSelectRequest")));
  Check(CKorvoInviteDlg(CKorvoInviteDlg::kChatInvitation, Avatar("Ada")));
  Check(CKorvoPlacePropertiesDlg(model.GetCurrentSceneKey()));
  Check(CKorvoPlacePropertiesDlg(model.GetCurrentSceneKey()), reveal);
  Check(CKorvoMemberObjectsDlg(nullptr, Avatar("Ada")));
  Check(CKorvoVoiceSettingsDlg(model.GetOwnAvatarKey()));
  Check(CKorvoVoiceDownloadDlg(nullptr, true, 2));
  Check(CKorvoVoiceDownloadDlg(nullptr, false, 1));
  Check(CKorvoVoiceDownloadDlg(nullptr, false, 2));
  Check(CFontDialog({}, 8, 20));
}

// The range leaves out its end, so the last index is the last language.
INSTANTIATE_TEST_SUITE_P(, TranslatedDialogs, testing::Range<int>(0, std::size(kLanguages)),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace korvo::test
