/*
 * Checks the help list, which is filled from downloaded or local index texts, and the chat log
 * list, which is filled from files in the home directory. Settings and files are put in place
 * before Start, since the lists take their contents from them. Opened pages and logs arrive in
 * shell.documents, and the texts of message boxes in shell.boxTexts, which is where the tests look
 * for the outcome. Answers to dialogs and menus are queued before the action that brings them up.
 */
#include "control/app/text.h"
#include "tests/support/http_server.h"
#include "tests/ui/layout_fixture.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class HelpList : public LayoutTest {
 protected:
  /** The list ticks by the test's clock, and the downloads take real time. */
  static bool AwaitRows(const CListCtrl& list, int count) {
    // Each try moves the test's clock on by 200 ms, so that the list ticks, and the repeated
    // pumping gives the download real time to finish. Waiting on one of the two alone would not
    // fill the list.
    return PumpUntil([&] {
      RunFor(200ms);
      return list.GetItemCount() == count;
    });
  }

  HttpServer web;
};

TEST_F(HelpList, ListsThePagesOfBothIndexesAndOpensThem) {
  // Replaces the 1 that the fixture's constructor has set, so it has to come before Start.
  Settings().SetInt("[World Params]noveltrexhelp", 0);
  Settings().SetString("[World Params]helpdirectory", web.Serve("/all", "http://a.invalid/all All help\n"));
  // Of these lines only "Walking about" and "Chatting" give rows; with "All help" from the other
  // index that makes the three awaited below. The tag, the address in capitals and the page
  // without a title are passed over, while the indent, the trailing space, the mixed line ends and
  // the missing last line end do no harm.
  Settings().SetString("[World Params]helpindex", web.Serve("/own",
                                                            "<html>\r\n"
                                                            "  http://a.invalid/1 Walking about \r\n"
                                                            "HTTP://a.invalid/2 Capitals\n"
                                                            "http://a.invalid/untitled\n"
                                                            "https://a.invalid/3 Chatting"));
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabHelp);
  ASSERT_TRUE(AwaitRows(list, 3));
  // The pages keep the order of their index, and the lines passed over between them leave no gap.
  EXPECT_EQ(RowOf(list, " Chatting"), RowOf(list, " Walking about") + 1);
  EXPECT_EQ(RowPicture(list, " Chatting"), "row_help");
  EXPECT_EQ(RowPicture(list, " All help"), "row_help_directory");

  ChooseForRow(list, " Chatting", kCmdOpenHelp);
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"https://a.invalid/3", ""}));
}

TEST_F(HelpList, AnUnreachableIndexDisturbsNothingAndALocalOneIsNotDeleted) {
  const std::string index = home.Write("index.txt", "http://a.invalid/ Page\n");
  Settings().SetInt("[World Params]noveltrexhelp", 0);
  // The failed download must not raise a box, and the local index still has to give its one row.
  Settings().SetString("[World Params]helpdirectory", web.Fail("/all", 500));
  Settings().SetString("[World Params]helpindex", "file://" + index);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(AwaitRows(ShowList(kTabHelp), 1));
  EXPECT_THAT(shell.boxTexts, IsEmpty());
  EXPECT_TRUE(os::FileExists(index));
}

class LogList : public LayoutTest {
 protected:
  // These members are made before the test body runs, so the files exist when the layout starts.
  // The empty file shows as 1 KB and the 5200 bytes as 5 KB, so a size is at least 1 and 5.08 is
  // not rounded up. The text file must not be listed.
  const std::string a = home.Write("chatLog/public/a.htm", "");
  const std::string b = home.Write("chatLog/private/b c.htm", std::string(5200, 'x'));
  const std::string other = home.Write("chatLog/group/notes.txt", "");
};

TEST_F(LogList, ListsEachLogOnceWithItsSizeAndOpensIt) {
  Settings().SetInt("[User]chatLogEnabled", 0);
  // Group logs now share the folder of the public ones, so "a" could be found twice but must be
  // listed once.
  Settings().SetString("[User]groupLogDirectory", "public\\");
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabChatLogs);
  EXPECT_THAT(Rows(list), ElementsAre("a", "b c"));
  EXPECT_THAT(Rows(list, 1), ElementsAre("1 KB", "5 KB"));

  // The first click selects the row, and the second, on the selected row, brings up the menu whose
  // choice is queued between them. The double click then opens the other log without a menu.
  Click(list, RowPoint(list, "a"));
  ChooseInNextMenu(kCmdOpenLog);
  Click(list, RowPoint(list, "a"));
  DoubleClick(list, RowPoint(list, "b c"));
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{a, ""}, ShownDocument{b, ""}));
}

TEST_F(LogList, AsksForEachChosenLogEvenIfTheListIsFilledAnewMeanwhile) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabChatLogs);
  Click(list, RowPoint(list, "a"));
  Click(list, RowPoint(list, "b c"), MK_CONTROL);
  // While the first question is open, a file that sorts ahead of "a" appears and the list is
  // filled anew, so the row numbers shift. The second question must still name the log that was
  // chosen, not the one now at its old row.
  OnNextDialog([&](CDialog& question) {
    home.Write("chatLog/public/0.htm", "");
    list.OnOutdated();
    Click(question.Item(IDCANCEL));
  });
  // Queued second, so it answers the question about "b c"; the first one, about "a", was
  // cancelled.
  AnswerNextDialog(IDOK);
  ChooseForRow(list, "a", kCmdDeleteLogs);
  EXPECT_THAT(shell.boxTexts, ElementsAre(HasSubstr(a), HasSubstr(b)));
  EXPECT_TRUE(os::FileExists(a));
  EXPECT_FALSE(os::FileExists(b));
  EXPECT_THAT(Rows(list), Not(Contains("b c")));
}

TEST_F(LogList, AnOpenLogIsEmptiedAndAFailureIsReported) {
  ASSERT_TRUE(Start());
  AddMember("Ada")->Say("a secret");
  Settle();
  CKorvoUIList& list = ShowList(kTabChatLogs);
  list.OnOutdated();
  // The third row is the log that this session is writing, and it sorts last; the check for Ada's
  // words confirms that the right file was picked.
  ASSERT_THAT(Rows(list), testing::SizeIs(3));
  const std::string open = Rows(list).back();
  const std::string file = "chatLog/public/" + open + ".htm";
  ASSERT_THAT(home.Read(file), HasSubstr("a secret"));
  AnswerNextDialog(IDOK);
  ChooseForRow(list, open, kCmdDeleteLogs);
  // The session still has this file open, so deleting it clears the text but leaves the file and
  // its row.
  EXPECT_THAT(home.Read(file), Not(HasSubstr("a secret")));
  EXPECT_THAT(Rows(list), Contains(open));

  // The file vanishes behind the list's back, so the deletion fails. Two answers are needed: one
  // for the question and one for the error box that follows.
  os::RemoveFile(a);
  AnswerNextDialog(IDOK);
  AnswerNextDialog(IDOK);
  ChooseForRow(list, "a", kCmdDeleteLogs);
  EXPECT_EQ(shell.boxTexts.back(), FormatSetting("[DialogString]fileDeleteError", a));
}

}  // namespace
}  // namespace korvo::test
