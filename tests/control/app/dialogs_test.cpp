#include <gmock/gmock.h>

#include "control/app/entry_dialog.h"
#include "control/app/language_dialog.h"
#include "control/app/message_dialogs.h"
#include "control/app/register_dialog.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/app/test_shell.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Dialogs : public AppTest {
 protected:
  TestShell shell;
};

TEST_F(Dialogs, OnlyOkConfirms) {
  AnswerNextDialog(IDOK);
  EXPECT_TRUE(AskToConfirm("Delete it?"));
  AnswerNextDialog(IDCANCEL);
  EXPECT_FALSE(AskToConfirm("Delete it?"));
  OnNextDialog([](CDialog& box) { box.EndDialog(0); });
  EXPECT_FALSE(AskToConfirm("Delete it?"));
}

TEST_F(Dialogs, ABoxSpeaksTheInterfaceLanguageAndEndsADrag) {
  Settings().SetString("[DialogTitles]confirm", "Frage");
  Settings().SetString("[ButtonTitles]cancel", "Abbrechen");
  shell.SetCapture();
  OnNextDialog([](CDialog& box) {
    EXPECT_EQ(box.GetWindowText(), "Frage");
    EXPECT_EQ(box.GetDlgItemText(IDCANCEL), "Abbrechen");
    EXPECT_NE(FindWindowWithText("<b>Wirklich?</b>"), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    PressKey(VK_ESCAPE);
  });
  AskToConfirm("<b>Wirklich?</b>");
}

TEST_F(Dialogs, InformationBoxesStepAwayFromEachOtherUntilEveryBoxHasClosed) {
  std::vector<CPoint> places;
  const auto noteAndEndFromOutside = [&](CDialog& box) {
    places.push_back(box.GetWindowRect().TopLeft());
    box.EndDialog(IDCANCEL);
  };
  OnNextDialog([&](CDialog& error) {
    for (int box = 0; box < 3; ++box) {
      OnNextDialog(noteAndEndFromOutside);
      ShowInfoBox("while the error is open");
    }
    Click(error.Item(IDOK));
  });
  ShowErrorBox("holds the cascade");
  OnNextDialog(noteAndEndFromOutside);
  ShowInfoBox("afterwards");

  const CPoint first = places.at(0);
  EXPECT_THAT(places, ElementsAre(first, first + CPoint(10, 10), first + CPoint(20, 20), first));
}

TEST_F(Dialogs, EntryStoresWhatFitsAndRevealsTheOfflineBoxOnlyToThoseWhoKnow) {
  OnNextDialog([](CDialog& dialog) {
    CWnd& offline = dialog.Item(CKorvoEntryDlg::kStartOffline);
    Click(dialog, CPoint(2, 2), MK_CONTROL);
    EXPECT_FALSE(offline.IsWindowVisible());
    Click(dialog, CPoint(2, 2), MK_CONTROL | MK_SHIFT);
    Click(offline, CPoint(8, offline.GetClientRect().CenterPoint().y));
    TypeInto(dialog.Item(CKorvoEntryDlg::kInterests), "engines");
    TypeInto(dialog.Item(CKorvoEntryDlg::kNickname), "Ada, Countess of Lovelace");
    PressKey(VK_RETURN);
  });
  CKorvoEntryDlg dialog;
  EXPECT_EQ(shell.RunModal(dialog), 0);

  home.Restart();
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Ada, Countess of Lov");
  EXPECT_EQ(Settings().GetString("[Public Info]interests"), "engines");
  EXPECT_EQ(Settings().GetInt("[MultiUser]offline"), 1);
}

TEST_F(Dialogs, EntryLeavesAFixedNicknameAloneAndIsNotSeenOnceTheInterestsAreKnown) {
  Settings().SetInt("[World Params]protectname", 1);
  Settings().SetString("[Public Info]userName", "Guest7");
  OnNextDialog([](CDialog& dialog) {
    EXPECT_FALSE(dialog.Item(CKorvoEntryDlg::kNickname).IsWindowEnabled());
    TypeInto(dialog.Item(CKorvoEntryDlg::kInterests), "chess");
    Click(dialog.Item(CKorvoEntryDlg::kGo));
  });
  CKorvoEntryDlg first;
  shell.RunModal(first);
  EXPECT_THAT(home.Read("mvpro.ini"), AllOf(HasSubstr("chess"), Not(HasSubstr("Guest7"))));

  CKorvoEntryDlg second;
  EXPECT_EQ(shell.RunModal(second), IDOK);
}

TEST_F(Dialogs, RegisteringOpensThePlacesPageWithTheNicknameEncoded) {
  Settings().SetString("[Server]frameset", "http://host/a b.html");
  OnNextDialog([](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(CKorvoRegisterDlg::kPlaceName), "Club");
    TypeInto(dialog.Item(CKorvoRegisterDlg::kNickname), "Ada & Bo");
    Click(dialog.Item(CKorvoRegisterDlg::kRegister));
  });
  CKorvoRegisterDlg dialog("Club", "http://host/join side");
  EXPECT_EQ(shell.RunModal(dialog), IDCANCEL);
  EXPECT_THAT(
      shell.documents,
      ElementsAre(ShownDocument{
          "http://host/join?sceneurl=http%3A%2F%2Fhost%2Fa%20b.html&nickname=Ada%20%26%20Bo", "_top"}));
}

TEST_F(Dialogs, RegisteringWithoutAPageSaysSoAndStaysOpen) {
  OnNextDialog([](CDialog& dialog) {
    OnNextDialog([](CDialog& box) {
      EXPECT_THAT(box.GetDlgItemText(kMessageBoxTextId), HasSubstr("URL\n()\nis not valid"));
      Click(box.Item(IDOK));
    });
    Click(dialog.Item(CKorvoRegisterDlg::kRegister));
    Click(dialog.Item(IDOK));
  });
  CKorvoRegisterDlg dialog("Club", "");
  EXPECT_EQ(shell.RunModal(dialog), IDOK);
  EXPECT_THAT(shell.documents, IsEmpty());
}

TEST_F(Dialogs, ALanguageMustBeChosenBeforeOkAndStaysInMemoryAfterCancel) {
  OnNextDialog([](CDialog& dialog) {
    auto& list = dialog.Item<CComboBox>(CKorvoLanguageDlg::kLanguageList);
    EXPECT_EQ(list.GetWindowText(), "English");
    EXPECT_FALSE(dialog.Item(IDOK).IsWindowEnabled());
    Focus(list);
    for (int step = 0; step < 13; ++step) PressKey(VK_DOWN);
    EXPECT_EQ(list.GetWindowText(), "Hebrew");
    EXPECT_TRUE(dialog.Item(IDOK).IsWindowEnabled());
    Click(dialog.Item(IDCANCEL));
  });
  CKorvoLanguageDlg dialog;
  EXPECT_EQ(shell.RunModal(dialog), IDCANCEL);
  EXPECT_EQ(dialog.GetChosenIndex(), 13);
  EXPECT_TRUE(dialog.KeepsChatMacros());
  EXPECT_EQ(Settings().GetInt("[User]languageId"), 13);
  EXPECT_FALSE(Settings().IsInIni("[User]languageId"));
}

}  // namespace
}  // namespace korvo
