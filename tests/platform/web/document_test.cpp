#include "platform/web/document.h"

#include <gmock/gmock.h>

#include "platform/web/url.h"
#include "tests/support/recording_browser.h"

namespace korvo::web {
namespace {

TEST(OpenDocument, HandsTheAddressToTheBrowserAsOneArgument) {
  const test::RecordingBrowser browser;
  const os::TemporaryDirectory logs;
  os::WriteFile(logs.path() + "my log.HTM", "");
  const std::string hostile = "http://host/a b;$(id)`id`'\"";

  EXPECT_TRUE(OpenDocument(hostile));
  EXPECT_TRUE(OpenDocument("mailto:ada@example.org"));
  EXPECT_TRUE(OpenDocument(logs.path() + "my log.HTM"));

  EXPECT_THAT(browser.Opened(3), ::testing::UnorderedElementsAre(hostile, "mailto:ada@example.org",
                                                                 FileUrlOf(logs.path()) + "my%20log.HTM"));
}

TEST(OpenDocument, RefusesWhateverCouldRunSomething) {
  const test::RecordingBrowser browser;
  const os::TemporaryDirectory files;
  const std::string launcher = files.path() + "run.desktop";
  os::WriteFile(launcher, "[Desktop Entry]\nExec=id\n");

  for (const std::string& url : std::vector<std::string>{
           "JavaScript:alert(1)", "data:text/html,x", "ssh://host", "--help", "/bin/sh", "", launcher,
           FileUrlOf(launcher) + "#.html", FileUrlOf(launcher) + "%00.html", files.path() + "missing.html"}) {
    EXPECT_FALSE(OpenDocument(url)) << url;
  }
}

}  // namespace
}  // namespace korvo::web
