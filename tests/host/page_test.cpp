/*
 * Checks where a page sends the documents that a world asks for, how it loads one world after
 * another, and where its window opens. The first two tests ask PlanNavigation alone, with an
 * address and a target. BothPages runs a whole page in either kind against a local web server and
 * a browser that records what it is given. Its requests go through Shell::Current(), which is
 * there only once a control has been made, so a test opens a world and waits for it before it asks
 * for anything.
 */
#include "host/page.h"

#include <gmock/gmock.h>

#include "control/app/message_dialogs.h"
#include "control/app/plugin_host.h"
#include "control/korvo_ctrl.h"
#include "host/navigation.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/clock.h"
#include "session/url_loader.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/recording_browser.h"
#include "tests/support/ui/ui.h"

namespace korvo::host {
namespace {

using namespace test;
using namespace testing;
using namespace std::chrono_literals;

using Navigating = AppTest;

// The path decides, without regard to case or query: "/b.VTX?room=1" is a world, while
// "join?sceneurl=b.vtx" has the ending only in its query and stays a document. Even a world file
// counts as a document when its target is another window, such as "_blank".
TEST_F(Navigating, OnlyAWorldFileForTheWholePageReplacesIt) {
  using Kind = Navigation::Kind;
  const std::string log = home.path() + "chatLog/a.html";
  const struct {
    std::string url;
    const char* target;
    Kind kind;
    std::string absolute;
  } cases[] = {
      {"b.vtx", "_self", Kind::kWorld, "http://host/w/b.vtx"},
      {"/b.VTX?room=1", "_top", Kind::kWorld, "http://host/b.VTX?room=1"},
      {"b.vtx", "_blank", Kind::kDocument, "http://host/w/b.vtx"},
      {"join?sceneurl=b.vtx", "_top", Kind::kDocument, "http://host/w/join?sceneurl=b.vtx"},
      {"JavaScript:load('b.vtx')//.vtx", "_top", Kind::kNothing, "JavaScript:load('b.vtx')//.vtx"},
      {"file:///etc/passwd", "_blank", Kind::kRefused, "file:///etc/passwd"},
      {log, "_blank", Kind::kDocument, log},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(PlanNavigation("http://host/w/a.vtx", c.url, c.target), FieldsAre(c.kind, c.absolute))
        << c.url;
  }
}

// The folder is compared after ".." and its escaped form "%2e%2e" are resolved, and as a whole
// name: "/srv/w2" begins like "/srv/w" but is another folder. Another world may lie outside, as
// "../other/b.vtx" does, but a query of "?.vtx" does not turn a text into a world.
TEST_F(Navigating, AWorldOnTheDiskOpensDocumentsOfItsOwnFolderOnly) {
  using Kind = Navigation::Kind;
  const std::pair<const char*, Kind> cases[] = {
      {"help/index.html", Kind::kDocument}, {"../other/b.vtx", Kind::kWorld},
      {"../diary.txt", Kind::kRefused},     {"file:///srv/w/%2e%2e/diary.txt", Kind::kRefused},
      {"/srv/w2/a.txt", Kind::kRefused},    {"file:///srv/diary.txt?.vtx", Kind::kRefused},
  };
  for (const auto& [url, kind] : cases)
    EXPECT_EQ(PlanNavigation("/srv/w/a.vtx", url, "_top").kind, kind) << url;
}

class BothPages : public TestWithParam<Page::Kind> {
 protected:
  // There may be no shell yet, hence the test for null before it is asked.
  static bool WaitForWorld() {
    return PumpUntil([] { return Shell::Current() != nullptr && Shell::Current()->AreParamsRead(); });
  }

  // The address is the same each time, so relative names in a world resolve below "/w/", as
  // news.html does to "/w/news.html".
  void Open(const std::string& world) {
    page.Load(web.Serve("/w/a.vtx", world));
    ASSERT_TRUE(WaitForWorld());
  }

  FreshHome home;
  HttpServer web;
  RecordingBrowser browser;
  // Declared last and so destroyed first, while the browser and the web server are still there.
  Page page{GetParam()};
};

TEST_P(BothPages, TheViewLiesAboveTheControlAtEverySize) {
  Open("sname Plaza");
  EXPECT_EQ(IsNetscapeMode(), GetParam() == Page::Kind::kPlugIn);
  for (const CSize size : {CSize(600, 450), CSize(780, 590)}) {
    page.MoveWindow(CRect(CPoint(), size));
    const CRect view = page.ScreenToClient(FindWindow<mv3d::BrowserWindow>()->GetWindowRect());
    const CRect control = page.ScreenToClient(Shell::Current()->GetWindow().GetWindowRect());
    EXPECT_FALSE(view.IsRectEmpty() || control.IsRectEmpty());
    EXPECT_EQ(view.bottom, control.top);
    // The view's top left and the control's bottom right span the client area. With the shared
    // edge checked above, that leaves neither a gap nor an overlap between them.
    EXPECT_EQ(CRect(view.left, view.top, control.right, control.bottom), page.GetClientRect());
  }
}

TEST_P(BothPages, ThePartsAreMadeAsTheWorldFileSays) {
  Open("[Trace]enable 1\n[MultiUser]socketMainTimer 50\n");
  // The line shows two things: the file's value reached the timer, and tracing was already on when
  // it did.
  EXPECT_THAT(home.Read("trace.log"), HasSubstr("setMainTimerFrequence to: 50\n"));
}

TEST_P(BothPages, DocumentsGoToTheUsersBrowserAndTextsToTheStatusBar) {
  Open("showdocument javascript:alert(1)\nshowdocument news.html;$(id) main\n");
  Pump();
  // The script address is not opened, so the news page is the only entry. Its "$(id)" must arrive
  // letter by letter, which it would not if a shell read the command on the way.
  EXPECT_THAT(browser.Opened(1), ElementsAre(web.Url("/w/news.html;$(id)")));
  Shell::Current()->ShowStatus("Hello");
  EXPECT_EQ(page.GetStatusText(), "Hello");
  Shell::Current()->ShowDocument("file:///bin/sh", "_blank");
  Pump();
  EXPECT_EQ(page.GetStatusText(), "Cannot open file:///bin/sh");
  // A document, even a refused one, must not leave a world waiting to be loaded.
  EXPECT_FALSE(page.LoadNextWorld());
}

TEST_P(BothPages, ADocumentThatNoBrowserShowsIsExplainedInABox) {
  Open("sname Plaza");
  const struct {
    // What the browser's process ends with. Status 3 has a wording of its own, while 4 is quoted
    // in the message.
    int status;
    std::string before, after;  // the document's address
  } cases[] = {
      {3, "No web browser could be found to show ", "."},
      {4, "The web browser could not show ", " (it ended with status 4)."},
  };
  for (const auto& c : cases) {
    const RecordingBrowser failing(c.status);
    std::string shown;
    // The handler runs while the first box is open, and closes it only after the second failure
    // has appeared in the status bar. A second box would leave that wait unfulfilled.
    OnNextDialog([&](CDialog& box) {
      shown = dynamic_cast<CKorvoErrorDlg&>(box).GetText();
      // One box at a time: the next failure goes to the status bar.
      Shell::Current()->ShowDocument("http://host/b.html", "_blank");
      EXPECT_TRUE(
          PumpUntil([&] { return page.GetStatusText() == c.before + "http://host/b.html" + c.after; }));
      Click(box.Item(IDOK));
    });
    Shell::Current()->ShowDocument("http://host/a.html", "_blank");
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, c.before + "http://host/a.html" + c.after);
  }
}

// The world file alone asks for two documents more than the gate lets through at once, so the gate
// is already shut when the test asks for number 11.
TEST_P(BothPages, AFloodOfDocumentsIsHeldBackToAFewAtATime) {
  const auto url = [](int number) { return "http://host/" + std::to_string(number) + ".html"; };
  const auto show = [&](int number) {
    Shell::Current()->ShowDocument(url(number), "_blank");
    Pump();
  };
  std::string world = "sname Plaza\n";
  for (int number = 1; number <= DocumentGate::kBurst + 2; ++number)
    world += "showdocument " + url(number) + "\n";
  Open(world);
  show(11);
  EXPECT_EQ(page.GetStatusText(), "Cannot open " + url(11));
  // Exactly the burst: the two surplus documents of the file and number 11 are dropped, not kept
  // for later.
  EXPECT_THAT(browser.Opened(DocumentGate::kBurst), SizeIs(DocumentGate::kBurst));

  // One refill period earns one document, so 12 is opened and 13, asked for right after it, is
  // refused.
  os::ManualClock::Current()->Advance(DocumentGate::kRefillTicks);  // without a tick of the control
  show(12);
  show(13);
  EXPECT_THAT(browser.Opened(DocumentGate::kBurst + 1), Contains(url(12)));
  EXPECT_EQ(page.GetStatusText(), "Cannot open " + url(13));
}

TEST_P(BothPages, AnHtmlFrameOpensNothingThatCouldNotBeOpenedWithoutIt) {
  const os::TemporaryDirectory outside;
  const std::string diary = "file://" + outside.path() + "diary.txt";
  // The file exists, so a refusal cannot be put down to its absence.
  os::WriteFile(outside.path() + "diary.txt", "");
  Open("htmlframe side");
  // The prefix must not hide the local address behind it, so both forms are refused alike.
  for (const std::string& url : {diary, std::string("view-source:") + diary}) {
    Shell::Current()->ShowDocument(url, "");
    Pump();
    EXPECT_EQ(page.GetStatusText(), "Cannot open " + url);
  }
  // The quote, the tag and the backslash sequence must come out as they went in; anything that
  // read the address as HTML or script on its way would change it.
  Shell::Current()->ShowDocument(R"(http://host/it's<b>\x3c)", "");
  Pump();
  EXPECT_THAT(browser.Opened(1), ElementsAre(R"(http://host/it's<b>\x3c)"));
}

TEST_P(BothPages, ARedirectLoadsTheOtherWorldInANewControl) {
  web.Serve("/w/b.vtx", "sname Beach");
  Open("message Plaza only\nloadworld b.vtx");
  RunFor(1s);
  // The redirect only leaves the next world waiting. The control is exchanged in this call, which
  // returns false when nothing waits.
  ASSERT_TRUE(page.LoadNextWorld());
  ASSERT_TRUE(WaitForWorld());
  EXPECT_EQ(Shell::Current()->GetConfigUrl(), web.Url("/w/b.vtx"));
  EXPECT_EQ(Settings().GetString("[Server]sname"), "Beach");
  // Set by the first world alone, so a value here would mean that settings leak from one world
  // into the next.
  EXPECT_EQ(Settings().GetString("[World Params]message"), "");
}

TEST_P(BothPages, AMissingWorldIsReportedAndF5TriesAgain) {
  bool reported = false;
  OnNextDialog([&](CDialog& box) {
    EXPECT_THAT(dynamic_cast<CKorvoErrorDlg&>(box).GetText(), EndsWith(web.Url("/late.vtx")));
    Click(box.Item(IDOK));
    reported = true;
  });
  page.Load(web.Url("/late.vtx"));
  ASSERT_TRUE(PumpUntil([&] { return reported; }));
  // Then the window says so, in place of the loading strip and in the status bar.
  const std::string said = web.Url("/late.vtx") + " could not be loaded. Press F5 to try again.";
  // The status text comes some time after the box is closed, so the clock has to run for it.
  ASSERT_TRUE(RunUntil([&] { return page.GetStatusText() == said; }, 5s));
  CWnd* const problem = FindWindowWithText(said);
  ASSERT_NE(problem, nullptr);
  EXPECT_TRUE(problem->IsWindowVisible());
  SaveScreenshot(page, "missing-world");

  web.Serve("/late.vtx", "sname Plaza");
  // Keys go to the window with the focus, and the control is the one that has to see F5.
  Focus(Shell::Current()->GetWindow());
  PressKey(VK_F5);
  // F5 takes the same way as a redirect: it leaves the world waiting, and this call loads it. The
  // file has been served in the meantime, so the second try succeeds.
  ASSERT_TRUE(page.LoadNextWorld());
  EXPECT_TRUE(WaitForWorld());
}

TEST_P(BothPages, AFileThatMeansNothingAsAWorldIsReportedAsAMissingOneIs) {
  // One page loads all of them in turn, so each round also shows that a failed world does not get
  // in the way of the next load. In the last case "plaza.VTX?v=2" is recognised as a world file in
  // spite of its capitals and its query.
  const std::pair<const char*, std::string> cases[] = {
      {"/noise.vtx", "PK\x03\x04\x14\x00\nq8Z#k!v\x7f\x01\n\xff\xfe garbage\n"},
      {"/empty.vtx", ""},
      {"/blank.vtx", "\xef\xbb\xbf \r\n\t\n"},
      // No view shows a world file, so the place would stay blank without a word.
      {"/inner.vtx", "server 127.0.0.1\nport 2000\nscene inner.vtx\nsname Inner\n3dscene plaza.VTX?v=2\n"},
  };
  for (const auto& [path, text] : cases) {
    const std::string url = web.Serve(path, text);
    std::string said;
    OnNextDialog([&](CDialog& box) {
      said = dynamic_cast<CKorvoErrorDlg&>(box).GetText();
      Click(box.Item(IDOK));
    });
    page.Load(url);
    ASSERT_TRUE(PumpUntil([&] { return !said.empty(); })) << path;
    EXPECT_EQ(said, Settings().GetString("[DialogString]invalidConfigFile") + "\n\n" + url);
    const std::string retry = url + " could not be loaded. Press F5 to try again.";
    ASSERT_TRUE(RunUntil([&] { return page.GetStatusText() == retry; }, 5s)) << page.GetStatusText();
    // A rejected file must not count as read, or whoever waits for the world would go on with
    // nothing in it.
    EXPECT_FALSE(Shell::Current()->AreParamsRead());
  }
}

TEST_P(BothPages, DownloadsSucceedFailAndAreAbandonedWithThePage) {
  Open("sname Plaza");
  // The caller keeps the loader, so its status can still be read after the window it was given has
  // gone.
  const auto start = [&](const std::string& url) {
    const auto loader = MakeObject<CKorvoUrlLoader>(url, Shell::Current()->GetWindow().GetSafeHwnd());
    loader->Go();
    return loader;
  };
  // Held before the loader starts, so that the answer cannot slip out first.
  web.Hold("/slow");
  const auto slow = start(web.Serve("/slow", "never"));
  const auto good = start(web.Serve("/good", "text"));
  const auto gone = start(web.Url("/gone"));
  ASSERT_TRUE(PumpUntil([&] {
    return good->GetStatus() == CKorvoUrlLoader::kLoaded && gone->GetStatus() == CKorvoUrlLoader::kFailed;
  }));
  EXPECT_EQ(os::ReadFile(good->GetFile()), "text");

  // Makes sure that the download is under way when the page moves on. Otherwise the test might
  // abandon one that had never begun.
  ASSERT_TRUE(web.WaitForRequest("/slow"));
  Open("sname Plaza");
  EXPECT_NE(slow->GetStatus(), CKorvoUrlLoader::kLoaded);
}

TEST(PageWindow, ComesBackWhereItWasClosedButNeverOffEveryScreen) {
  const FreshHome home;
  // Taken in a fresh home, so this is where a window opens with nothing remembered.
  const CRect first = Page(Page::Kind::kDirect).GetWindowRect();
  // The off-screen platform has one screen of 800 x 800, smaller than a first window would be, and draws a
  // border of 2 pixels around a frame; a window that it only partly shows comes back whole, border and all.
  const struct {
    CRect closed;
    CRect opened;
  } closings[] = {
      {CRect(CPoint(30, 40), CSize(700, 500)), CRect(CPoint(30, 40), CSize(700, 500))},
      {CRect(CPoint(-300, 100), CSize(700, 480)), CRect(CPoint(2, 100), CSize(700, 480))},
      {CRect(CPoint(300, 400), CSize(700, 480)), CRect(CPoint(98, 318), CSize(700, 480))},
      {CRect(CPoint(50, 60), CSize(790, 900)), CRect(CPoint(8, 2), CSize(790, 796))},
  };
  // The usable area runs from 2 to 798. A window of 700 x 480 at (300, 400) would end at (1000,
  // 880), so it moves to 798 - 700 = 98 and 798 - 480 = 318. A height of 900 is first cut to 800 -
  // 4 = 796.
  for (const auto& c : closings) {
    // The page is a temporary: it closes at the end of the statement, which is when its place is
    // stored for the next one.
    Page(Page::Kind::kDirect).MoveWindow(c.closed);
    EXPECT_EQ(Page(Page::Kind::kDirect).GetWindowRect(), c.opened) << home.Read("window.ini");
  }

  // The values are texts, so that a damaged file can be tried too. A size too large for the screen
  // is cut, but a place that is off the screen or nearly so is forgotten: at 760 only 40 of the
  // 800 pixels are left.
  const struct {
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    std::optional<CRect> opened;  // nothing: where a first window opens
  } remembered[] = {
      {"10", "10", "3000", "2000", CRect(CPoint(8, 40), first.Size())},
      {"300", "200", "800", "600", CRect(CPoint(8, 192), CSize(first.Width(), 600))},
      {"5000", "40", "700", "500", std::nullopt},
      {"30", "-400", "700", "500", std::nullopt},
      {"760", "40", "700", "500", std::nullopt},
      {"30", "40", "x", "500", std::nullopt},
      {"30", "40", "700", "", std::nullopt},
  };
  for (const auto& r : remembered) {
    const std::string file = std::string("[Window]\nleft=") + r.left + "\ntop=" + r.top +
                             "\nwidth=" + r.width + "\nheight=" + r.height + "\n";
    // Written anew in each round, because the page of the round before has been closed in the same
    // home.
    home.Write("window.ini", file);
    EXPECT_EQ(Page(Page::Kind::kDirect).GetWindowRect(), r.opened.value_or(first)) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Page, BothPages, Values(Page::Kind::kDirect, Page::Kind::kPlugIn),
                         [](const auto& info) {
                           return info.param == Page::Kind::kDirect ? "Direct" : "PlugIn";
                         });

}  // namespace
}  // namespace korvo::host
