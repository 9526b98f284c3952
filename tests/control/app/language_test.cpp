#include <gmock/gmock.h>

#include <set>

#include "control/app/defaults/defaults.h"
#include "control/app/language_dialog.h"
#include "control/app/languages.h"
#include "control/app/profile.h"
#include "platform/mv3d/view/texts.h"
#include "platform/os/ini_file.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/win/text.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/app/test_shell.h"
#include "tests/support/ui/ui.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kEnglish = 0;
constexpr int kFrench = 1;
constexpr int kGerman = 2;
constexpr int kHebrew = 13;

class LanguageSwitch : public AppTest {
 protected:
  static void Choose(int language, bool keepMacros, UINT button) {
    OnNextDialog([=](CDialog& dialog) {
      dialog.Item<CComboBox>(CKorvoLanguageDlg::kLanguageList).SetCurSel(language);
      dialog.SendMessage(WM_COMMAND, CKorvoLanguageDlg::kLanguageList | (CBN_SELCHANGE << 16));
      if (!keepMacros) Click(dialog.Item(CKorvoLanguageDlg::kKeepChatMacros));
      Click(dialog.Item(button));
    });
  }

  static void SwitchTo(int language, bool keepMacros = true) {
    Choose(language, keepMacros, IDOK);
    TheApp().ChangeLanguage(false);
  }

  TestShell shell;
};

TEST_F(LanguageSwitch, KeepsWhatIsTheUsersOwnAlsoOverARestart) {
  constexpr SettingDefault kOwn[] = {
      {"[Public Info]userName", "Ada"},
      {"[Public Info]interests", "looms"},
      {"[Firewall]firewallOption", "3"},
      {"[Firewall]proxyServer", "web.invalid"},
      {"[Firewall]proxyPort", "3128"},
      {"[Firewall]proxyCsServer", "cs.invalid"},
      {"[Firewall]proxyCsPort", "2001"},
      {"[Voice]rate", "150"},
      {"[Voice]enabled", "0"},
      {"[ChatMacro]text01", "%1 waves"},
      {"[BodyLanguage]keywords02", "howdy"},
      {"[CommonString]undirectedGesture", "all"},
  };
  for (const auto& own : kOwn) Settings().Store(own.key, own.value, true);

  Choose(kGerman, true, IDOK);
  AnswerNextDialog(IDOK);
  TheApp().ChangeLanguage(true);
  EXPECT_THAT(shell.boxTexts, ElementsAre(HasSubstr("Bitte laden Sie diese Seite neu")));

  for (const bool restarted : {false, true}) {
    if (restarted) home.Restart();
    for (const auto& own : kOwn) EXPECT_EQ(Settings().GetString(own.key), own.value) << own.key << restarted;
    EXPECT_EQ(Settings().GetString("[ButtonTitles]cancel"), "Abbrechen");
    EXPECT_EQ(Settings().GetString("[CommonString]chatSeparator"), " :") << restarted;
    EXPECT_EQ(Settings().GetInt("[User]languageId"), kGerman);
    EXPECT_EQ(GetStockTexts().bold, "Fett");
  }
}

TEST_F(LanguageSwitch, TheWorldsSettingsHoldOnButAreNotSaved) {
  constexpr SettingDefault kOfTheWorld[] = {
      {"[Server]server", "world.invalid"},
      {"[World Params]panelbackrgb", "1,2,3"},
      {"[World Params]hideavatarprop", "1"},
      {"[Public Info]userPreName", "Sir "},
  };
  for (const auto& setting : kOfTheWorld) Settings().SetString(setting.key, setting.value);
  SwitchTo(kFrench);
  for (const auto& setting : kOfTheWorld) {
    EXPECT_EQ(Settings().GetString(setting.key), setting.value) << setting.key;
    EXPECT_FALSE(Settings().IsInIni(setting.key)) << setting.key;
  }
  EXPECT_EQ(Settings().GetString("[User]chatLogDirectory"), "chatLog/");
}

TEST_F(LanguageSwitch, TheDefaultNicknameAndTheMacrosFollowTheLanguageThereAndBack) {
  const std::string englishMacro = Settings().GetString("[ChatMacro]text01");
  SwitchTo(kGerman, false);
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Besucher");
  EXPECT_EQ(Settings().GetString("[ChatMacro]text01"), "%1 sagt hallo an %2");
  EXPECT_EQ(home.Read("mv3d.ini"), home.Read("mv3d-ge.ini"));

  SwitchTo(kHebrew, false);
  EXPECT_EQ(Settings().GetInt("[World Params]rightaligned"), 1);
  EXPECT_EQ(GetCodePage(), 1255);

  SwitchTo(kEnglish, false);
  EXPECT_EQ(Settings().GetInt("[World Params]rightaligned"), 0);
  home.Restart();
  EXPECT_EQ(Settings().GetInt("[World Params]rightaligned"), 0);
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Visitor");
  EXPECT_EQ(Settings().GetString("[ChatMacro]text01"), englishMacro);
  EXPECT_FALSE(os::FileExists(home.path() + "mv3d.ini"));
}

TEST_F(LanguageSwitch, CancelChangesNoFileAndKeepsTheStore) {
  const std::string profile = home.Read("mvpro.ini");
  const CKorvoSettings* store = &Settings();
  Choose(kGerman, true, IDCANCEL);
  TheApp().ChangeLanguage(true);
  EXPECT_EQ(&Settings(), store);
  EXPECT_EQ(home.Read("mvpro.ini"), profile);
  EXPECT_FALSE(os::FileExists(home.path() + "mv3d.ini"));
}

TEST_F(LanguageSwitch, MissingFilesGiveEnglishTextsAndLeaveTheBrowsersAlone) {
  SwitchTo(kGerman);
  os::RemoveFile(home.path() + "mvpro-fr.ini");
  os::RemoveFile(home.path() + "mv3d-fr.ini");
  SwitchTo(kFrench);
  EXPECT_EQ(Settings().GetString("[ButtonTitles]cancel"), "Cancel");
  EXPECT_EQ(home.Read("mv3d.ini"), home.Read("mv3d-ge.ini"));
}

class LanguageFile : public testing::TestWithParam<int> {
 protected:
  static std::string PathOf(const std::string& stem) {
    return os::DataDirectory() + "resources/languages/" + stem + "-" +
           std::string(kLanguages[GetParam()].suffix) + ".ini";
  }

  static std::multiset<std::string> Placeholders(std::string_view text) {
    std::multiset<std::string> found;
    for (auto at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
      found.emplace(text.substr(at, 2));
    }
    return found;
  }

  const Profile file{PathOf("mvpro")};
};

TEST_P(LanguageFile, HasEveryTextWithTheSamePlaceholders) {
  for (const auto table : {WindowTexts(), DialogTexts(), MessageTexts()}) {
    for (const SettingDefault& english : table) {
      const auto text = file.Get(english.key);
      ASSERT_TRUE(text) << english.key;
      EXPECT_EQ(text->empty(), english.value.empty()) << english.key;
      EXPECT_EQ(Placeholders(*text), Placeholders(english.value)) << english.key;
      EXPECT_EQ(ToUtf8(*text), *text) << english.key;
    }
  }
  EXPECT_TRUE(file.HasText("[Public Info]defUserName"));
}

TEST_P(LanguageFile, BringsItsOwnGesturesAndMacros) {
  EXPECT_EQ(file.Get("[User]useDefault"), "0");
  for (int number = 1; number <= 10; ++number) {
    EXPECT_EQ(file.Get(CKorvoSettings::ListKey("[BodyLanguage]id", number)), std::to_string(number));
    EXPECT_TRUE(file.HasText(CKorvoSettings::ListKey("[BodyLanguage]keywords", number))) << number;
  }
  for (int number = 1; number <= 8; ++number) {
    EXPECT_EQ(file.Get(CKorvoSettings::ListKey("[ChatMacro]id", number)), Format("/g%d", number));
    EXPECT_THAT(Placeholders(file.Get(CKorvoSettings::ListKey("[ChatMacro]text", number)).value_or("")),
                ElementsAre("%1", "%2"));
  }
}

TEST_P(LanguageFile, HasACompanionWithEveryTextOfThe3dBrowser) {
  const os::IniFile companion = os::IniFile::Load(PathOf("mv3d"));
  for (const mv3d::Text& text : mv3d::kAllTexts) {
    EXPECT_NE(companion.Get("Texts", text.entry).value_or(text.english), text.english);
  }
}

INSTANTIATE_TEST_SUITE_P(, LanguageFile, testing::Range<int>(1, std::size(kLanguages)),
                         [](const auto& info) { return std::string(kLanguages[info.param].suffix); });

}  // namespace
}  // namespace korvo::test
