/*
 * Hands addresses to OpenDocument and checks which of them reach the browser and what the caller
 * is told. RecordingBrowser notes the addresses and ends with a chosen status. A refusal or a
 * failed start is known when OpenDocument returns, while the end of a started browser is reported
 * later through the callback.
 */
#include "platform/web/document.h"

#include <gmock/gmock.h>

#include <future>
#include <memory>

#include "platform/web/url.h"
#include "tests/support/recording_browser.h"

namespace korvo::web {
namespace {

TEST(OpenDocument, HandsTheAddressToTheBrowserAsOneArgument) {
  const test::RecordingBrowser browser;
  const os::TemporaryDirectory logs;
  os::WriteFile(logs.path() + "my log.HTM", "");
  // The space, quotes and shell characters must arrive unchanged, which they would not if a shell
  // read the address.
  const std::string hostile = "http://host/a b;$(id)`id`'\"";

  EXPECT_TRUE(OpenDocument(hostile));
  EXPECT_TRUE(OpenDocument("mailto:ada@example.org"));
  EXPECT_TRUE(OpenDocument(logs.path() + "my log.HTM"));

  // The browser programs run independently of each other, so the order in which they report is
  // left open.
  EXPECT_THAT(browser.Opened(3), ::testing::UnorderedElementsAre(hostile, "mailto:ada@example.org",
                                                                 FileUrlOf(logs.path()) + "my%20log.HTM"));
}

TEST(OpenDocument, RefusesWhateverCouldRunSomething) {
  const test::RecordingBrowser browser;
  const os::TemporaryDirectory files;
  const std::string launcher = files.path() + "run.desktop";
  os::WriteFile(launcher, "[Desktop Entry]\nExec=id\n");

  // The launcher exists, so it is refused for its kind and not for being absent. Adding "#.html"
  // or "%00.html" must not help: a fragment is no part of the path, and a zero byte would end the
  // file name early.
  for (const std::string& url : std::vector<std::string>{
           "JavaScript:alert(1)", "data:text/html,x", "ssh://host", "--help", "/bin/sh", "", launcher,
           FileUrlOf(launcher) + "#.html", FileUrlOf(launcher) + "%00.html", files.path() + "missing.html"}) {
    EXPECT_FALSE(OpenDocument(url)) << url;
  }
}

using Heard = std::pair<DocumentOutcome, int>;

TEST(OpenDocument, TellsHowTheBrowserProgramEnded) {
  const Heard cases[] = {{DocumentOutcome::kShown, 0},
                         {DocumentOutcome::kNoBrowser, 3},  // as xdg-open ends where no browser is installed
                         {DocumentOutcome::kBrowserFailed, 4},
                         {DocumentOutcome::kBrowserFailed, 1}};
  for (const auto& [outcome, status] : cases) {
    const test::RecordingBrowser browser(status);
    // The callback shares ownership of the promise, so a late call still finds it after the wait
    // below has failed and the test has returned.
    const auto heard = std::make_shared<std::promise<Heard>>();
    EXPECT_TRUE(OpenDocument("http://host/a.html", [heard](DocumentOutcome o, int s) {
      heard->set_value({o, s});
    }));
    std::future<Heard> told = heard->get_future();
    // The wait has a limit because get() alone would block forever if the callback were never
    // called.
    ASSERT_EQ(told.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "never told how the browser program with status " << status << " ended";
    EXPECT_EQ(told.get(), Heard(outcome, status));
  }
}

TEST(OpenDocument, SaysAtOnceWhatItRefusesAndThatNoBrowserStarts) {
  // With BROWSER naming a file that does not exist and PATH an empty directory, there is no
  // program to start.
  const os::TemporaryDirectory nowhere;
  const test::ScopedVariable browser("BROWSER", nowhere.path() + "browser");
  const test::ScopedVariable path("PATH", nowhere.path());
  std::vector<Heard> heard;
  const auto note = [&](DocumentOutcome outcome, int status) { heard.emplace_back(outcome, status); };

  EXPECT_FALSE(OpenDocument("javascript:alert(1)", note));
  EXPECT_FALSE(OpenDocument("http://host/a.html", note));
  // Both outcomes are expected without any waiting. The status is 0 in each, as no program ran
  // that could have given one.
  EXPECT_THAT(heard, ::testing::ElementsAre(Heard(DocumentOutcome::kRefused, 0),
                                            Heard(DocumentOutcome::kNoBrowser, 0)));
}

}  // namespace
}  // namespace korvo::web
