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
    RestartWithProfile(home.Read("mvpro-" + NameOf(GetParam()) + ".ini"));
    ConfigureClient(network, "Me");
    SetRightToLeftDialogs(Settings().GetBool("[World Params]rightaligned"));
  }
  ~TranslatedDialogs() override { SetRightToLeftDialogs(false); }

  /** `prepare` brings out what the dialog shows only on demand. */
  void Check(
      CDialog&& dialog, const std::function<void(CDialog&)>& prepare = [](CDialog&) {}) {
    OnNextDialog([&prepare](CDialog& shown) {
      prepare(shown);
      EXPECT_THAT(LayoutFaults(shown), testing::IsEmpty()) << shown.GetTemplateName();
      SaveScreenshot(shown, NameOf(GetParam()) + "-" + shown.GetTemplateName());
      shown.EndDialog(IDCANCEL);
    });
    shell.RunModal(dialog);
  }
};

TEST_P(TranslatedDialogs, NothingIsClippedOrOverlaps) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  const auto chooseRow = [](CDialog& dialog) {
    Click(dialog.Item(TableDialog::kList), {10, 5});
    EXPECT_TRUE(dialog.Item(TableDialog::kDelete).IsWindowEnabled());
  };
  const auto startEntry = [](CDialog& dialog) { Click(dialog.Item(TableDialog::kNew)); };

  Check(CKorvoFirewallDlg(), [](CDialog& dialog) { Click(dialog.Item(CKorvoFirewallDlg::kHttpProxy)); });
  Check(CKorvoPersonalDataDlg(model.GetOwnAvatarKey()), [](CDialog& dialog) {
    Click(dialog, {2, 2}, MK_CONTROL | MK_SHIFT);
  });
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
  Check(CKorvoMemberObjectsDlg(nullptr, Avatar("Ada")));
  Check(CKorvoVoiceSettingsDlg(model.GetOwnAvatarKey()));
  Check(CKorvoVoiceDownloadDlg(nullptr, true, 2));
  Check(CFontDialog({}, 8, 20));
}

INSTANTIATE_TEST_SUITE_P(, TranslatedDialogs, testing::Range<int>(0, std::size(kLanguages)),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace korvo::test
