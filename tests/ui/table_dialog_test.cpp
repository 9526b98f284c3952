/*
 * Works the two table dialogs, for gestures and for chat macros, by clicks and keys, and then
 * compares what was stored. New starts an entry; pressing New again, clicking a row or closing the
 * dialog commits it, or refuses it or gives it up when it is incomplete. Most checks read the
 * settings back through `Restarted()`, so they see what was written and not what the dialog still
 * holds. Rows are sorted as text, which is why 10 and 128 come before 2.
 */
#include "ui/settings/table_dialog.h"

#include "tests/ui/settings_fixture.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using Gestures = CKorvoBodyLanguageDlg;
using Macros = CKorvoChatMacroDlg;

class Tables : public SettingsTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }

  static CListCtrl& List(CDialog& dialog) { return dialog.Item<CListCtrl>(TableDialog::kList); }
  static void ClickRow(CDialog& dialog, const std::string& word) {
    // The click goes to a point on the row, so the row must first be scrolled into view.
    List(dialog).EnsureVisible(RowOf(List(dialog), word));
    Click(List(dialog), RowPoint(List(dialog), word));
  }

  static void TypeNewGesture(CDialog& dialog, const std::string& id, const std::string& keywords) {
    Click(dialog.Item(TableDialog::kNew));
    // Goes to whatever has the focus, so this also relies on New putting the caret in the id
    // field.
    Type(id);
    TypeInto(dialog.Item(Gestures::kKeywords), keywords);
  }

  static std::string StoredKeywords(const std::string& id) {
    const auto ids = Restarted().GetList("[BodyLanguage]id");
    // Ids and keywords are parallel lists whose keys count from 1: an id at place 0 has its
    // keywords under number 1.
    const auto place = static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    return Restarted().GetString(CKorvoSettings::ListKey("[BodyLanguage]keywords", place + 1));
  }
};

TEST_F(Tables, AddedChangedAndDeletedRowsAreWrittenInTheListsOrder) {
  Open("Body Language", [](CDialog& dialog) {
    TypeNewGesture(dialog, "128", "bow");
    // Commits 128, since an entry is open.
    Click(dialog.Item(TableDialog::kNew));
    TypeNewGesture(dialog, "11", "jump");
    ClickRow(dialog, "1");  // commits the entry
    TypeInto(dialog.Item(Gestures::kKeywords), "ahoy");
    Click(dialog.Item(TableDialog::kUpdate));
    // As text, 9 sorts last, so nothing is chosen after it is deleted. The second Delete must
    // remove nothing, and 8 is still expected below.
    ClickRow(dialog, "9");
    Click(dialog.Item(TableDialog::kDelete));
    Click(dialog.Item(TableDialog::kDelete));  // that was the last row
    ClickRow(dialog, "2");
    Click(dialog.Item(IDOK));
  });
  EXPECT_THAT(Restarted().GetList("[BodyLanguage]id"),
              ElementsAre("1", "10", "11", "128", "2", "3", "4", "5", "6", "7", "8"));
  EXPECT_EQ(StoredKeywords("1"), "ahoy");
  EXPECT_EQ(StoredKeywords("11"), "jump");
  EXPECT_EQ(StoredKeywords("128"), "bow");
}

TEST_F(Tables, TheChosenRowStaysTheSameWhenANewOneIsSortedInAboveIt) {
  Open("Body Language", [](CDialog& dialog) {
    TypeNewGesture(dialog, "11", "jump");
    ClickRow(dialog, "3");
    EXPECT_EQ(dialog.GetDlgItemText(Gestures::kGestureId), "3");
    TypeNewGesture(dialog, "12", "bow");
    // Commits 12, which is sorted in between 11 and 2 and moves row 3 from index 4 to 5. Index 4
    // now holds 2, so a choice kept by index would make Delete remove the wrong row.
    Click(dialog.Item(TableDialog::kNew));
    Click(dialog.Item(TableDialog::kDelete));
    Click(dialog.Item(IDOK));
  });
  EXPECT_THAT(Restarted().GetList("[BodyLanguage]id"),
              ElementsAre("1", "10", "11", "12", "2", "4", "5", "6", "7", "8", "9"));
}

TEST_F(Tables, EmptiedKeywordsDoNotCutOffTheRowsAfterThem) {
  // Read before the change, to show that the empty value stored for 2 does not end the list for a
  // row far behind it.
  const std::string later = StoredKeywords("9");
  Open("Body Language", [](CDialog& dialog) {
    ClickRow(dialog, "2");
    dialog.Item<CEdit>(Gestures::kKeywords).SelectAll();
    PressKey(VK_BACK);
    Click(dialog.Item(TableDialog::kUpdate));
    Click(dialog.Item(IDOK));
  });
  EXPECT_EQ(StoredKeywords("2"), "");
  EXPECT_EQ(StoredKeywords("9"), later);
}

TEST_F(Tables, ARefusedEntrySaysWhyAndKeepsWhatWasTyped) {
  struct Case {
    const char* entry;
    UINT wordField;
    UINT textField;
    const char* word;
    const char* text;
    const char* reason;
  };
  // Gesture ids run from 1 to 128: 0 and 129 are refused here, while 128 is accepted above. A
  // macro needs a slash with something after it, and either kind needs its text.
  constexpr Case kCases[] = {
      {"Body Language", Gestures::kGestureId, Gestures::kKeywords, "129", "x", "[DialogString]noGesture"},
      {"Body Language", Gestures::kGestureId, Gestures::kKeywords, "0", "x", "[DialogString]noGesture"},
      {"Body Language", Gestures::kGestureId, Gestures::kKeywords, "x", "x", "[DialogString]noGesture"},
      {"Body Language", Gestures::kGestureId, Gestures::kKeywords, "12", "", "[DialogString]noKeyword"},
      {"Chat Macros", Macros::kMacro, Macros::kText, "/", "x", "[DialogString]noChatMacro"},
      {"Chat Macros", Macros::kMacro, Macros::kText, "hi", "x", "[DialogString]invalidChatMacro"},
      {"Chat Macros", Macros::kMacro, Macros::kText, "/hi", "", "[DialogString]noChatMacroText"},
  };
  const std::string profile = home.Read("mvpro.ini");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    Open(c.entry, [&c](CDialog& dialog) {
      const int rows = List(dialog).GetItemCount();
      Click(dialog.Item(TableDialog::kNew));
      TypeInto(dialog.Item(c.wordField), c.word);
      TypeInto(dialog.Item(c.textField), c.text);
      // Both ways of leaving the entry, New and a click on a row, must give the same reason and
      // leave the entry open with its fields untouched.
      EXPECT_EQ(Refusal([&] { Click(dialog.Item(TableDialog::kNew)); }), Settings().GetString(c.reason));
      EXPECT_EQ(Refusal([&] { Click(List(dialog), {10, 5}); }), Settings().GetString(c.reason));
      EXPECT_EQ(dialog.GetDlgItemText(c.wordField), c.word);
      EXPECT_EQ(dialog.GetDlgItemText(c.textField), c.text);
      EXPECT_EQ(List(dialog).GetItemCount(), rows);
      PressKey(VK_ESCAPE);
    });
  }
  // Compares the whole file, so a write of any setting would show.
  EXPECT_EQ(home.Read("mvpro.ini"), profile);
}

TEST_F(Tables, CloseFirstCommitsAnOpenEntryAndThenWrites) {
  OnNextDialog([](CDialog& dialog) {
    Click(dialog.Item(TableDialog::kNew));
    // The row reads "/hi" afterwards: the slash is already in the field of a new macro, and typing
    // goes on behind it.
    Type("hi");
    TypeInto(dialog.Item(Macros::kText), "Hello there");
    PressKey(VK_RETURN);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(Rows(List(dialog)).back(), "/hi");
    // The first Return only committed the entry; with none open, this one closes the dialog and
    // writes.
    PressKey(VK_RETURN);
  });
  ChatSettingsDialogs::Get()->RunChatMacroDialog();
  EXPECT_EQ(Restarted().GetString("[ChatMacro]id09"), "/hi");
  EXPECT_EQ(Restarted().GetString("[ChatMacro]text09"), "Hello there");
}

TEST_F(Tables, CloseGivesUpAnEntryWithoutItsTextAndKeepsTheRowsBeforeIt) {
  Open("Body Language", [](CDialog& dialog) {
    TypeNewGesture(dialog, "99", "bow");
    ClickRow(dialog, "3");
    Click(dialog.Item(TableDialog::kDelete));
    // Has no keywords, so OK drops it without a question, while 99, committed by the click on row
    // 3, is kept.
    TypeNewGesture(dialog, "98", "");
    Click(dialog.Item(IDOK));
  });
  EXPECT_THAT(Restarted().GetList("[BodyLanguage]id"),
              ElementsAre("1", "10", "2", "4", "5", "6", "7", "8", "9", "99"));
  EXPECT_EQ(StoredKeywords("99"), "bow");

  Open("Chat Macros", [](CDialog& dialog) {
    ClickRow(dialog, "/g2");
    Click(dialog.Item(TableDialog::kDelete));
    Click(dialog.Item(TableDialog::kNew));
    Click(dialog.Item(IDOK));
  });
  // The macros after a deleted one move up, so number 2 now holds what was number 3.
  EXPECT_EQ(Restarted().GetString("[ChatMacro]id02"), "/g3");
}

TEST_F(Tables, TheCloseBoxKeepsGesturesAndDropsMacros) {
  Open("Body Language", [](CDialog& dialog) {
    TypeNewGesture(dialog, "99", "bow");
    CloseWindow(dialog);
  });
  EXPECT_EQ(StoredKeywords("99"), "bow");

  Open("Chat Macros", [](CDialog& dialog) {
    ClickRow(dialog, "/g1");
    Click(dialog.Item(TableDialog::kDelete));
    CloseWindow(dialog);
  });
  // The deletion must not have reached the settings in use either, so these are read without a
  // restart.
  EXPECT_EQ(Settings().GetString("[ChatMacro]id01"), "/g1");
}

}  // namespace
}  // namespace korvo::test
