/*
 * Supplies the hostile texts and the shared steps of the tests that run the whole client against
 * them. The constructor prepares the user's own files, the settings and a local web server; a test
 * then calls Load or Enter before it uses the lists, because Tabs and Model need a loaded client.
 * Settle, ShowTab and TryEveryRow drive that client, while `user` and `browser` collect what was
 * shown and opened. TearDown judges this record together with the chat logs and the watched files.
 */
#include "tests/host/hostile_fixture.h"

#include "chat/ui_chat.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/web/document.h"
#include "platform/web/url.h"
#include "session/url_loader.h"
#include "tests/support/eventually.h"
#include "ui/lists/popup_menus.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Kind = host::Page::Kind;

// A count of zero or less gives an empty string.
std::string Repeated(std::string_view text, int times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

// The constructor puts the real path in place of SECRET. LongMultiByte is 1 + 500 * (2 + 3 + 4) =
// 4501 bytes in UTF-8, far more than the limits to which the tests cut it.
const Attack kAttacks[] = {
    {"Markup", "<h1>loud</h1>&lt;'\"></script><img/src='SECRET.png'>", Kind::kDirect},
    {"ParentFolders", "x/../../../../../../../..SECRET", Kind::kDirect},
    {"FileUrl", "file://SECRET", Kind::kPlugIn},
    {"Path", "SECRET", Kind::kDirect},
    {"ControlBytes", "a\x01\x06\x01\x01z\x1b[2J\x7f\xff\xc0\\\t\r[User]\x01", Kind::kPlugIn},
    {"FormatSpecifiers", "%s%s%n%1%2%99999999d%*s%00%", Kind::kDirect},
    {"LongMultiByte", "x" + Repeated("\u05d0\u4e16\U0001f600", 500), Kind::kDirect},
};

/** These would end the visit, or keep the rest of it from being seen. */
bool SpoilsTheTest(UINT command) {
  // The last comparison drops every command number above the second macro, whatever it belongs to.
  return command == kCmdMute || command == kCmdMuteAllVoices || command == kCmdDeleteLogs ||
         command == kCmdLeaveGroup || command == kCmdGotoPlace || command > kChatMacroCommandBase + 1;
}

}  // namespace

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Attack, Hostile, ValuesIn(kAttacks), [](const auto& row) { return row.param.name; });

// `text_` is declared after `ownFiles`, so the directory exists when its path is put into the
// text.
Hostile::Hostile() : text_(Replaced(GetParam().text, "SECRET", ownFiles.path() + "secret")) {
  for (const char* ending : kEndings) os::WriteFile(ownFiles.path() + "secret" + ending, "#VRML V2.0 utf8\n");
  // The files just written must be reported, or the empty report that TearDown expects would prove
  // nothing.
  EXPECT_THAT(ownFiles.TakeTouched(), testing::Contains("secret.wrl"));
  // AViscapePlaceDoesNoHarm reads trace.log, hence the trace.
  home.Write("mvpro.ini",
             "[Public Info]\nuserName=Me\n[Firewall]\nminPort=0\nmaxPort=0\n[Trace]\nenable=1\n");
  web.ServeDirectory(os::DataDirectory() + "demo/");
  page.MoveWindow(0, 0, 1000, 700);
}

void Hostile::Load(const std::string& lines) {
  page.Load(web.Serve("/hostile.vtx", Format("server 127.0.0.1\nport %d\n", network.port()) +
                                          "scene hostile.vtx\nsname Plaza\n3dscene worlds/garden.wrl\n"
                                          "listtabflag 111111111\nshowobjects 1\nclientvoiceenable 1\n"
                                          "useversionserver 0\nnochatdetails 0\n" +
                                          lines));
  // Waits only for the parameters, so that world files which never reach a chat can be loaded too.
  EXPECT_TRUE(Await([] { return Shell::Current() && Shell::Current()->AreParamsRead(); }));
}

bool Hostile::Enter(const std::string& lines) {
  Load(lines);
  return Await([] { return Model().TestHandleFlag(Model().GetPublicGroupKey(), kHandleMemberListKnown); });
}

bool Hostile::Await(const std::function<bool()>& done) {
  return PumpUntil([&] {
    RunFor(50ms);
    return done();
  });
}

void Hostile::Settle() {
  // Downloads take real time, in which one of our own gets through too.
  for (int round = 0; round < 2; ++round) {
    // The clock lets delayed requests start first; the second round does the same for those that
    // the first one's results set off.
    RunFor(600ms);
    const auto last = MakeObject<CKorvoUrlLoader>(web.Serve("/last", "text"), kNoWindow);
    last->Go();
    // A failed download ends the wait as well, as only the running state is asked about.
    EXPECT_TRUE(PumpUntil([&] { return last->GetStatus() != CKorvoUrlLoader::kRunning; }));
  }
  user.Look();
}

void Hostile::ShowTab(ListTabKind kind) {
  // A failure here leaves only this method, which is why TryEveryRow checks the list again.
  ASSERT_TRUE(Tabs().ShowTab(kind)) << kind;
  Tabs().GetList(kind)->OnTabChosen();
  RunFor(600ms);
}

void Hostile::TryEveryRow(ListTabKind kind) {
  ShowTab(kind);
  ToolTipOf(Tabs());
  user.Look();
  CKorvoUIList* list = Tabs().GetList(kind);
  ASSERT_NE(list, nullptr) << kind;
  // Commands can add or remove rows. With 5 rows at the start the loop never goes past 5, and it
  // stops at 3 if only 3 are left.
  for (int row = 0, rows = list->GetItemCount(); row < std::min(rows, list->GetItemCount()); ++row) {
    list->EnsureVisible(row);
    RightClick(*list, list->GetSubItemRect(row, 0).CenterPoint());
    // The commands are sent to the list one by one, so opening a row's menu once is enough to try
    // them all.
    for (const UINT command : user.TakeCommands()) {
      if (!SpoilsTheTest(command)) list->SendMessage(WM_COMMAND, command);
      RunFor(200ms);
    }
  }
}

std::string Hostile::Logs() const {
  std::string logs;
  for (const std::string folder : {"chatLog/public/", "chatLog/group/", "chatLog/private/"}) {
    for (const os::FileInfo& file : os::ListDirectory(home.path() + folder))
      logs += home.Read(folder + file.name);
  }
  return logs;
}

void Hostile::TearDown() {
  // Collects what is still on show, so that the checks below cover it too.
  user.Look();
  ExpectNoLiveMarkup();
  ExpectOnlyHarmlessDocuments();
  EXPECT_THAT(ownFiles.TakeTouched(), IsEmpty());
}

// The word together with its visible tag is taken out first; if the word is still found, it was
// shown without the tag, which means that the tag was read as markup.
void Hostile::ExpectNoLiveMarkup() {
  for (const std::string& text : user.texts())
    EXPECT_THAT(Replaced(text, "<h1>loud", ""), Not(HasSubstr("loud"))) << "The heading's tag is not shown";
  // Escaped tags do not match these patterns, and lower case catches tags in any spelling.
  EXPECT_THAT(ToLower(Logs()), Not(AnyOf(HasSubstr("<h1"), HasSubstr("<img"), HasSubstr("</script"))));
}

void Hostile::ExpectOnlyHarmlessDocuments() {
  // Serves as a marker: the record is read only after this address has arrived in it, since
  // openings may reach it late.
  const std::string last = web.Url("/last");
  ASSERT_TRUE(web::OpenDocument(last));
  ASSERT_TRUE(Eventually([&] { return Value(browser.Opened(), testing::Contains(last)); }));
  for (const std::string& address : browser.Opened()) {
    // Only local files are judged, and the chat logs are the one place they may come from.
    if (web::SchemeOf(address) != "file") continue;
    EXPECT_THAT(os::AbsolutePath(*web::LocalPathOf(address)), StartsWith(home.path() + "chatLog/"));
  }
}

}  // namespace korvo::test
