/*
 * Checks the chat log at two levels: directly through CKorvoChatLog objects, and through a running
 * chat whose public log is then read back from disk. A log opens its file when it is constructed
 * and lets go of it when destroyed, so the scopes of the objects matter as much as the calls.
 * Settings and obstacles are put in place before the log or chat that has to obey them comes into
 * being.
 */
#include "chat/chat_log.h"
#include "control/app/app.h"
#include "control/app/language_dialog.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/ui/ui.h"

namespace korvo::test {
namespace {

using testing::EndsWith;
using testing::MatchesRegex;
using testing::StartsWith;

// Begins a newly created file and also one that was emptied while open. The two differ right after
// it: the new public log goes on with a line break before its heading, the emptied one has the
// heading at once.
constexpr char kPageStart[] = "<meta charset=\"utf-8\">\n<BODY BACKGROUND=\"../back.gif\"><br>";

using ChatLog = ChatTest;

TEST_F(ChatLog, HoldsEachLineEscapedInItsColours) {
  Start({}, "<i>Ada");
  // The byte \xe9 goes out alone, and the log holds the é of a UTF-8 page instead. The hexadecimal
  // escape ends before the s, which is no hexadecimal digit.
  ada->Say("<script>x</script> & caf\xe9s");
  Settle();
  EXPECT_THAT(PublicLog(), StartsWith(std::string(kPageStart) + "\n<H4>"));
  EXPECT_THAT(PublicLog(), testing::ContainsRegex(" GMT [^<]*Plaza</H4><br>\n"));
  EXPECT_THAT(
      PublicLog(),
      EndsWith(
          "<p align=left><FONT COLOR='#800000'><B>&lt;i&gt;Ada  : </B></FONT> \n<br>"
          "<p align=left><FONT COLOR='#ff0000'>&lt;script&gt;x&lt;/script&gt; &amp; cafés</FONT> \n<br>"));
}

TEST_F(ChatLog, ShowsASendersControlCharactersWithoutPassingThemOn) {
  Start();
  ada->Say("\x1b]0;owned\x07\x1b[2Jgone\b\x7f\ttab");
  Settle();
  const std::string log = PublicLog();
  // Each control character turns into its Unicode picture, 0x2400 plus its code: 0x1b becomes
  // U+241B and 0x07 becomes U+2407. Delete, 0x7f, lies outside that row and has U+2421. The tab is
  // kept as it is.
  EXPECT_THAT(log, HasSubstr("\u241b]0;owned\u2407\u241b[2Jgone\u2408\u2421\ttab</FONT>"));
  EXPECT_EQ(log.find_first_of("\x1b\x07\b\x7f"), std::string::npos);
}

TEST_F(ChatLog, IsAppendedToEmptiedWhileOpenAndDeletedOnceClosed) {
  const std::string path = home.path() + "chatLog/private/Ada.htm";
  const auto content = [&] { return home.Read("chatLog/private/Ada.htm"); };
  // This log is a temporary and is gone at the semicolon, so the block below opens a closed file
  // and appends a second heading to it.
  CKorvoChatLog("Ada", kPrivateLog).WriteLine("first");
  {
    CKorvoChatLog log("Ada", kPrivateLog);
    // While one log has the file open, a second one for the same name adds neither heading nor
    // line. The pattern below must match the whole file, so either would break it.
    CKorvoChatLog("Ada", kPrivateLog).WriteLine("from a second log");
    EXPECT_THAT(content(), MatchesRegex("<meta[^H]*<H4>[^<]*</H4><br>\nfirst\n<H4>[^<]*</H4><br>\n"));
    EXPECT_EQ(CKorvoChatLog::GetLogSize(path, false), 1);
    log.WriteLine(std::string(2500, 'x'));
    // The sizes fit whole kilobytes rounded down, with 1 as the least: the short file gives 1, and
    // 2500 characters more give 2.
    EXPECT_EQ(CKorvoChatLog::GetLogSize(path, false), 2);

    // Deleting an open log empties the file and gives it a fresh start, and the object goes on
    // writing to it.
    EXPECT_TRUE(CKorvoChatLog::DeleteLog(path));
    log.WriteLine("goes on");
    EXPECT_THAT(content(), StartsWith(std::string(kPageStart) + "<H4>"));
    EXPECT_THAT(content(), EndsWith("</H4><br>goes on\n"));
  }
  // The file still exists here, but nobody has it open. With false such a log yields -1, with true
  // it is measured. The first deletion then removes it, and the second finds nothing to delete.
  EXPECT_EQ(CKorvoChatLog::GetLogSize(path, false), -1);
  EXPECT_EQ(CKorvoChatLog::GetLogSize(path, true), 1);
  EXPECT_TRUE(CKorvoChatLog::DeleteLog(path));
  EXPECT_FALSE(CKorvoChatLog::DeleteLog(path));
}

TEST_F(ChatLog, ANameCannotLeaveItsDirectory) {
  // Separators and line breaks are written as percent codes. Dots stay as they are inside a longer
  // name, but a name that is just two dots is encoded whole. A percent sign of the user's own is
  // not encoded.
  const std::pair<const char*, const char*> kNames[] = {{"../../mvpro", "..%2F..%2Fmvpro.htm"},
                                                        {"a\\b\n", "a%5Cb%0A.htm"},
                                                        {"..", "%2E%2E.htm"},
                                                        {"Zoë & Co. 100%", "Zoë & Co. 100%.htm"}};
  for (const auto& [name, file] : kNames) {
    // Constructing the log is enough to create its file; nothing needs to be written.
    const CKorvoChatLog log(name, kGroupLog);
    EXPECT_TRUE(os::FileExists(home.path() + "chatLog/group/" + file)) << name;
  }
}

TEST_F(ChatLog, TheWorldAndTheUserDecideWhatIsKept) {
  const CHARFORMAT red{.dwEffects = CFE_BOLD | CFE_ITALIC, .crTextColor = RGB(255, 0, 0)};
  // With logcolor at 0 the red of the format is dropped for #000000, while bold and italics
  // survive.
  Settings().SetInt("[World Params]logcolor", 0);
  CKorvoChatLog("Black", kGroupLog).WriteNickname("text", red);
  EXPECT_THAT(home.Read("chatLog/group/Black.htm"),
              EndsWith("<FONT COLOR='#000000'><I><B>text</B></I></FONT> \n"));
  Settings().SetInt("[World Params]nochatlog", 1);
  CKorvoChatLog("Secret", kGroupLog).WriteNickname("text", red);
  EXPECT_EQ(home.Read("chatLog/group/Secret.htm"), "");
  Settings().SetInt("[User]chatLogEnabled", 0);
  const CKorvoChatLog off("Off", kGroupLog);
  EXPECT_FALSE(os::FileExists(home.path() + "chatLog/group/Off.htm"));
}

TEST_F(ChatLog, ThePublicChatKeepsOneLogInEveryLanguage) {
  constexpr int kGerman = 2;
  OnNextDialog([](CDialog& dialog) {
    dialog.Item<CComboBox>(CKorvoLanguageDlg::kLanguageList).SetCurSel(kGerman);
    // Selecting an entry by code sends no notification, so it is sent by hand: the control's
    // number in the low word, CBN_SELCHANGE in the high word.
    dialog.SendMessage(WM_COMMAND, CKorvoLanguageDlg::kLanguageList | (CBN_SELCHANGE << 16));
    Click(dialog.Item(IDOK));
  });
  TheApp().ChangeLanguage(false);
  Start();
  ASSERT_THAT(TabTitles(), ElementsAre(HasSubstr("ffentlich")));
  Say(Public(), "hallo");
  EXPECT_THAT(os::ListDirectory(home.path() + "chatLog/public/"),
              ElementsAre(testing::Field(&os::FileInfo::name, "Public.htm")));
  EXPECT_THAT(PublicLog(), HasSubstr("hallo"));
}

TEST_F(ChatLog, ThePublicChatIsKnownByItsGroupNotByItsTitle) {
  Settings().SetString("[CommonString]publicChatTitle", "Lobby");
  Start();
  ASSERT_THAT(TabTitles(), ElementsAre("Lobby"));
  Say(Public(), "hello");
  EXPECT_THAT(os::ListDirectory(home.path() + "chatLog/public/"),
              ElementsAre(testing::Field(&os::FileInfo::name, "Public.htm")));
  EXPECT_THAT(PublicLog(), HasSubstr("hello"));
  // The kind of log chooses the directory, so a group called Public gets a file of its own and
  // does not touch that of the public chat.
  const CKorvoChatLog group("Public", kGroupLog);
  EXPECT_TRUE(os::FileExists(home.path() + "chatLog/group/Public.htm")) << "a group of that name";
}

TEST_F(ChatLog, ThatCannotBeWrittenDoesNotDisturbTheChat) {
  // A plain file under this name makes it impossible to create Public.htm below it.
  home.Write("chatLog/public", "a file where the directory should be");
  Start();
  Say(Public(), "all is well");
  EXPECT_THAT(ada->Heard(), ElementsAre("all is well"));
  EXPECT_THAT(Shown(Public()), HasSubstr("all is well"));
  EXPECT_THAT(shell.boxTexts, ElementsAre());
  // The window says so, below its welcome; a window whose log is open does not.
  EXPECT_THAT(Shown(Public()),
              testing::ContainsRegex("Welcome to the Public chat\r?\nError while attempting to "
                                     "open the chat log.\r?\nThe chat will not be logged."));
  // Group logs live in another directory, which is not blocked, so this window must not show the
  // warning.
  EXPECT_THAT(Shown(JoinGroup("Music")), Not(HasSubstr("will not be logged")));
}

}  // namespace
}  // namespace korvo::test
