/*
 * Checks where a document that the control is asked to show ends up, and how a plug-in host's
 * deliveries are taken. Requests go in, the message queue is pumped, and the recording page's
 * lists tell what came out. The first delivery to a control is read as its world; later ones
 * answer a waiting loader. Plug-in mode changes targets and file addresses, so the point at which
 * a test enters it matters.
 */
#include "control/app/plugin_host.h"
#include "platform/os/program.h"
#include "session/url_loader.h"
#include "tests/control/control_fixture.h"

namespace korvo::test {
namespace {

using namespace testing;
using namespace std::chrono_literals;

class Documents : public ControlTest {
 protected:
  ShownDocument Show(const std::string& url, const std::string& target = "") {
    // Cleared so that the result can't come from an earlier call; an empty ShownDocument then
    // means that nothing was shown.
    page.documents.clear();
    control->ShowDocument(url, target);
    Pump();
    return page.documents.empty() ? ShownDocument{} : page.documents.back();
  }

  // With a frame set, the page is handed a temporary .htm file instead of the address, and the
  // text of that file is returned.
  std::string OpenerPageFor(const std::string& url) {
    const ShownDocument shown = Show(url);
    EXPECT_THAT(shown.url, AllOf(StartsWith(os::TempDirectory() + "~mvpro"), EndsWith(".htm")));
    EXPECT_EQ(shown.target, "side");
    return os::ReadFile(shown.url).value_or("");
  }
};

TEST_F(Documents, OneWithoutATargetGetsOne) {
  EXPECT_EQ(Show(" \t"), ShownDocument{});
  EXPECT_EQ(Show(" http://host/a ", " main "), (ShownDocument{"http://host/a", "main"}));
  EXPECT_EQ(Show("http://host/a"), (ShownDocument{"http://host/a", "_blank"}));
  EXPECT_EQ(Show("mailto:ada@host"), (ShownDocument{"mailto:ada@host", "_blank"}));

  Settings().SetString("[World Params]htmlframe", "side");
  EXPECT_EQ(Show("MailTo:ada@host"), (ShownDocument{"MailTo:ada@host", "side"}));
  // The scheme is recognised in mixed case and with a carriage return inside it, so these go
  // straight to the frame without an opener page.
  EXPECT_EQ(Show("java\rscript:alert(1)"), (ShownDocument{"java\rscript:alert(1)", "side"}));
  EnterPlugInMode();
  EXPECT_EQ(Show("mailto:ada@host"), (ShownDocument{"mailto:ada@host", ""}));
}

TEST_F(Documents, AnHtmlFrameLoadsAPageThatOpensTheDocumentInItsOwnWindow) {
  // The world's address gives the base, so help.html is later opened from the /w/ folder of the
  // same host.
  Call(typelib::kSetNetscapeNotifyUrl, "http://host/w/a.vtx", "htmlframe side", typelib::kReasonData);
  EXPECT_EQ(
      OpenerPageFor("help.html"),
      "<HTML>\n<BODY>\n<SCRIPT LANGUAGE=JAVASCRIPT>\n"
      "MAINWIN=open('http://host/w/help.html','_blank','toolbar=no,location=no,directories=no,status=yes,"
      "menubar=no,scrollbars=yes,resizable=yes,copyhistory=no,width=550,height=450');\n"
      "history.back();\n</SCRIPT>\n</BODY></HTML>");
  // Inside the script string a quote and a backslash each gain a backslash, the line break is
  // dropped, and the less-than sign becomes \x3c so that the text can't end the script element.
  EXPECT_THAT(OpenerPageFor("http://host/it's\\\n</SCRIPT>"),
              HasSubstr(R"(open('http://host/it\'s\\\x3c/SCRIPT>',)"));
  EXPECT_THAT(OpenerPageFor(home.path() + "a b.html"),
              HasSubstr("open('file://" + home.path() + "a%20b.html',"));
  // A drive path gets backslashes, doubled for the script; in plug-in mode it keeps its slashes
  // and the colon becomes a bar.
  EXPECT_THAT(OpenerPageFor("C:/logs/a.html"), HasSubstr(R"(open('file:///C:\\logs\\a.html',)"));
  EnterPlugInMode();
  EXPECT_THAT(OpenerPageFor("C:/logs/a.html"), HasSubstr("open('file:///C|/logs/a.html',"));
}

TEST_F(Documents, EachRequestToThePlugInHostKeepsItsOwnTexts) {
  EnterPlugInMode();
  // Both are requested before the queue is pumped, so texts held in one shared place would show
  // the second document twice.
  control->ShowDocument("http://host/first", "one");
  control->ShowDocument("http://host/second", "two");
  Pump();
  EXPECT_THAT(page.documents, ElementsAre(ShownDocument{"http://host/first", "one"},
                                          ShownDocument{"http://host/second", "two"}));
}

class PlugIn : public ControlTest {
 protected:
  static constexpr const char* kWorld = "http://host/w/a.vtx";

  PlugIn() {
    EnterPlugInMode();
    Activate();
  }
};

TEST_F(PlugIn, TheWorldArrivesAsAFileOrAsData) {
  Call(typelib::kSetNetscapeNotifyUrl, kWorld, home.Write("cached", "3dscene a.wrl"), typelib::kReasonFile);
  EXPECT_TRUE(control->AreParamsRead());
  EXPECT_EQ(Setting("[Server]3dscene"), "http://host/w/a.wrl");

  NewControl();
  const size_t tempFiles = os::ListDirectory(os::TempDirectory()).size();
  Call(typelib::kSetNetscapeNotifyUrl, kWorld, "3dscene b.wrl", typelib::kReasonData);
  EXPECT_EQ(Setting("[Server]3dscene"), "http://host/w/b.wrl");
  EXPECT_EQ(os::ListDirectory(os::TempDirectory()).size(), tempFiles);
}

TEST_F(PlugIn, AWorldThatDoesNotArriveIsReportedWhileTheHostStillHearsEachTick) {
  ExpectBox(EndsWith(std::string("\n") + kWorld));
  Call(typelib::kSetNetscapeNotifyUrl, kWorld, nullptr, typelib::kReasonFailed);
  RunFor(3s);
  EXPECT_FALSE(control->AreParamsRead());
  EXPECT_EQ(page.startUpNotices, 3);
}

TEST_F(PlugIn, LaterDeliveriesAnswerTheLoaderAndLeaveTheWorldAlone) {
  Call(typelib::kSetNetscapeNotifyUrl, kWorld, "sname Plaza", typelib::kReasonData);
  const struct {
    short reason;
    int status;
  } cases[] = {{3, CKorvoUrlLoader::kLoaded},
               {4, CKorvoUrlLoader::kLoaded},
               {0, CKorvoUrlLoader::kFailed},
               {2, CKorvoUrlLoader::kFailed},
               {5, CKorvoUrlLoader::kFailed}};
  for (const bool ticked : {false, true}) {
    if (ticked) RunFor(1s);
    for (const auto& c : cases) {
      const auto loader = MakeObject<CKorvoUrlLoader>("http://host/help.txt", page.GetSafeHwnd());
      loader->Go();
      Pump();
      EXPECT_THAT(page.downloads, Contains("http://host/help.txt"));
      // The file reads like a world line, so taking it as one would turn sname from Plaza into
      // Help.
      Call(typelib::kSetNetscapeNotifyUrl, "http://host/help.txt", home.Write("help", "sname Help"),
           c.reason);
      EXPECT_EQ(loader->GetStatus(), c.status) << c.reason;
    }
  }
  EXPECT_EQ(control->GetConfigUrl(), kWorld);
  EXPECT_EQ(Setting("[Server]sname"), "Plaza");
}

}  // namespace
}  // namespace korvo::test
