/*
 * Follows the trace log from being switched on, through its banner and messages, to restarts and
 * concurrent writers. Messages go through TraceMessage, and Trace() reads the file back for
 * comparison.
 */
#include "control/app/trace.h"

#include <gmock/gmock.h>

#include <thread>

#include "platform/os/strings.h"
#include "tests/support/app/app_fixture.h"

namespace korvo {
namespace {

using ::testing::EndsWith;
using ::testing::MatchesRegex;

// Excluding "<" keeps the variable part from running on into a second banner.
const std::string kBanner = ">>> MVpro Trace Log - [^<]*[0-9]  <<<\n\n";
const std::string kStartUp =
    kBanner + "CKorvoApp::CreateAppFonts\\(\\)\nCKorvoApp::InitialiseSoundFiles\\(\\)\n";

using Tracing = test::AppTest;

TEST_F(Tracing, FollowsTheSwitchFromOneTextToTheNext) {
  home.Write("trace.log", "from last week");
  // While tracing is off the old file is left alone; the first message after switching on replaces
  // its content.
  TraceMessage("unheard\n");
  EXPECT_EQ(Trace(), "from last week");

  StartTracing();
  TraceMessage("%s %d", "first", 1);
  Settings().SetInt("[Trace]enable", -1);
  TraceMessage("unheard\n");
  StartTracing();
  // Switching on again within the process adds no banner, so the text continues the same line.
  TraceMessage(", same line\n");
  EXPECT_THAT(Trace(), MatchesRegex(kBanner + "first 1, same line\n"));
}

TEST_F(Tracing, EachControlAddsABannerAndEachProcessStartsAfresh) {
  RestartWithProfile("[Trace]\nenable=1\n");
  TheApp().InitApp();
  TheApp().ExitInstance();
  TraceMessage("too late\n");
  // The start-up part appears twice, for the restart and for InitApp, whereas the restart below
  // leaves just one.
  EXPECT_THAT(Trace(), MatchesRegex(kStartUp + "CKorvoApp::InitApp\\(\\)\n" + kStartUp +
                                    "CKorvoApp::ExitInstance\\(\\)\n"));

  home.Restart();
  EXPECT_THAT(Trace(), MatchesRegex(kStartUp));
}

TEST_F(Tracing, CutsALongText) {
  StartTracing();
  TraceMessage("%s", std::string(600, 'x').c_str());
  // The line feed in front pins the length: exactly 511 of the 600 characters remain.
  EXPECT_THAT(Trace(), EndsWith("\n" + std::string(511, 'x')));
}

TEST_F(Tracing, AFileThatCannotBeMadeIsTriedAgainOnlyAtTheNextStartUp) {
  home.Write("trace.log/in-the-way", "");
  RestartWithProfile("[Trace]\nenable=1\n");
  // Removing the obstacle is not enough; the file is opened again at InitApp.
  os::RemoveTree(home.path() + "trace.log");
  TraceMessage("lost\n");
  EXPECT_EQ(Trace(), "");
  TheApp().InitApp();
  EXPECT_THAT(Trace(), MatchesRegex(kStartUp));
}

TEST_F(Tracing, WorkersWriteWholeLinesWhileTheStoreIsReplaced) {
  constexpr int kWorkers = 4;
  constexpr int kLines = 500;
  RestartWithProfile("[Trace]\nenable=1\n");
  std::vector<std::thread> workers;
  for (int worker = 0; worker < kWorkers; ++worker) {
    workers.emplace_back([] {
      for (int line = 0; line < kLines; ++line) TraceMessage("from a %s\n", "worker");
    });
  }
  for (int start = 0; start < 3; ++start) TheApp().InitApp();
  for (std::thread& worker : workers) worker.join();

  const std::string trace = Trace();
  const std::vector<std::string_view> lines = SplitLines(trace);
  // Expects 4 * 500 = 2000 intact lines, so a torn or lost one lowers the count.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "from a worker"), kWorkers * kLines);
}

}  // namespace
}  // namespace korvo
