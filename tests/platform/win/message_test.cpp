/*
 * Checks the order, ownership and threading of posted, sent and timer messages, and the loops that
 * deliver them. Listener is a message window whose handlers write what they receive into a log
 * that the fixture owns. Posted messages wait until the test runs a loop, while a send from the
 * window's own thread runs the handler at once. Workers only send or post; the handlers, and with
 * them the log, stay on the test's thread.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "platform/os/clock.h"
#include "platform/win/application.h"
#include "tests/support/ui/ui.h"
#include "tests/support/ui/user.h"

namespace korvo {
namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

enum : UINT { kNumbers = WM_USER, kTexts, kPayload, kEnd };

using Log = std::vector<std::string>;

class Listener : public CWnd {
 public:
  explicit Listener(Log& log) : log_(log) {
    On(kNumbers, &Listener::OnNumbers);
    On(kTexts, &Listener::OnTexts);
    On(kPayload, &Listener::OnPayload);
    On(kEnd, &Listener::OnEnd);
    On(WM_TIMER, &Listener::OnTimer);
    On(WM_COPYDATA, &Listener::OnCopyData);
    CreateMessageWindow();
  }

  std::function<void()> onEnd;
  std::thread::id handledOn;

 private:
  int OnNumbers(int first, short second) {
    handledOn = std::this_thread::get_id();
    log_.push_back(std::to_string(first) + " " + std::to_string(second));
    return first + second;
  }
  void OnTexts(const char* first, const std::string& second) { log_.push_back(first + second); }
  void OnPayload(const std::string* payload) { log_.push_back(*payload); }
  // The function is moved out before it is called: it may destroy this Listener, and must not be
  // destroyed with it while it runs.
  void OnEnd() { std::exchange(onEnd, nullptr)(); }
  void OnTimer(UINT id) { log_.push_back("timer " + std::to_string(id)); }
  bool OnCopyData(HWND, const COPYDATASTRUCT& record) {
    log_.emplace_back(static_cast<const char*>(record.lpData), record.cbData);
    return true;
  }

  Log& log_;
};

class Messages : public testing::Test {
 protected:
  Log log;
  // Declared after the log it refers to, so that the log outlives it. The handle is kept
  // separately, because workers use it while the window may be going away.
  std::unique_ptr<Listener> window = std::make_unique<Listener>(log);
  const HWND handle = window->GetSafeHwnd();
};

TEST_F(Messages, SentOnesOvertakePostedOnesWhichKeepTheirOrder) {
  window->PostMessage(kNumbers, 1, -1);
  PostTask([&] { log.emplace_back("task"); });
  window->PostMessage(kNumbers, 2, -2);
  EXPECT_EQ(window->SendMessage(kNumbers, -140, -3), -143);
  EXPECT_THAT(log, ElementsAre("-140 -3"));
  Pump();
  EXPECT_THAT(log, ElementsAre("-140 -3", "1 -1", "task", "2 -2"));
}

TEST_F(Messages, APostedOneOwnsWhatItCarries) {
  std::string url = "http://example.invalid/a/long/path";
  window->PostMessage(kTexts, url.c_str(), url.substr(0, 4));
  window->PostMessage(kTexts, "alone", nullptr);
  // Overwrites the characters that the posted pointer refers to, without changing their number.
  // The log shows the old text only if the message took a copy.
  url.assign(url.size(), '?');
  auto payload = std::make_shared<std::string>("payload");
  const std::weak_ptr watched = payload;
  window->PostMessage(kPayload, std::move(payload));
  EXPECT_FALSE(watched.expired());
  Pump();
  EXPECT_THAT(log, ElementsAre("http://example.invalid/a/long/pathhttp", "alone", "payload"));
  EXPECT_TRUE(watched.expired());
}

TEST_F(Messages, AWindowThatEndsInItsHandlerGetsNothingMore) {
  const std::function<void()> endings[] = {[&] { window->DestroyWindow(); }, [&] { window.reset(); }};
  for (const auto& ending : endings) {
    window = std::make_unique<Listener>(log);
    const HWND ended = window->GetSafeHwnd();
    auto payload = std::make_shared<std::string>("late");
    window->onEnd = ending;
    window->SetTimer(1, 10);
    window->PostMessage(kEnd);
    window->PostMessage(kPayload, payload);
    RunFor(1s);
    // If a new window took over the old handle, the two calls below would reach it and show up in
    // the log.
    const Listener successor(log);
    EXPECT_FALSE(PostMessage(ended, kNumbers));
    EXPECT_EQ(SendMessage(ended, kNumbers, 1, 1), 0);
    EXPECT_THAT(log, IsEmpty());
    // Only the test's own pointer is left, so the undelivered message has released its copy.
    EXPECT_EQ(payload.use_count(), 1);
    EXPECT_EQ(TimeToNextTimer(), std::nullopt);
  }
}

TEST_F(Messages, TimersRepeatRestartAndStop) {
  window->SetTimer(0, 200);
  window->SetTimer(1, 300);
  RunFor(599ms);
  EXPECT_THAT(std::exchange(log, {}), ElementsAre("timer 0", "timer 1", "timer 0"));
  // At 599 ms this timer is due at 600. Setting it anew moves that to 799, which the waits of 199
  // and 1 ms pin down.
  window->SetTimer(0, 200);
  window->KillTimer(1);
  RunFor(199ms);
  EXPECT_THAT(log, IsEmpty());
  RunFor(1ms);
  EXPECT_THAT(log, ElementsAre("timer 0"));
}

TEST_F(Messages, MissedTimerPeriodsAreNotMadeUpFor) {
  window->SetTimer(1, 200);
  // 300 periods pass at once, yet one message comes and the next is due a full period later.
  os::ManualClock::Current()->Advance(60000);
  Pump();
  EXPECT_THAT(log, ElementsAre("timer 1"));
  EXPECT_EQ(TimeToNextTimer(), 200);
}

TEST_F(Messages, ThosePostedByAWorkerArriveInOrder) {
  constexpr int kCount = 1000;
  const std::jthread worker([&] {
    for (int number = 0; number < kCount; ++number) PostMessage(handle, kNumbers, number);
  });
  ASSERT_TRUE(PumpUntil([&] { return log.size() == kCount; }));
  for (int number = 0; number < kCount; ++number) ASSERT_EQ(log[number], std::to_string(number) + " 0");
  EXPECT_EQ(window->handledOn, std::this_thread::get_id());
}

TEST_F(Messages, AWorkerWakesTheSleepingLoopEveryTime) {
  constexpr int kRounds = 200;
  // With no idle handler the loop has to sleep, so a lost wake-up would leave it waiting. Each
  // round logs twice, once for the send and once for the post.
  SetIdleHandler({});
  const std::jthread worker([&] {
    for (int round = 0; round < kRounds; ++round) {
      SendMessage(handle, kNumbers, round);
      PostMessage(handle, kNumbers, round);
    }
  });
  EXPECT_TRUE(RunMessageLoopUntil([&] { return log.size() == 2 * kRounds; }));
  SetIdleHandler(ActWhileIdle);
}

TEST_F(Messages, AWorkersSendWaitsForTheHandlersResult) {
  std::atomic<bool> finished = false;
  const std::jthread worker([&] {
    // The size of 3 decides how much arrives, not the terminator: "abc" out of "abcdef".
    const COPYDATASTRUCT record{1, 3, "abcdef"};
    EXPECT_EQ(SendMessage(handle, WM_COPYDATA, kNoWindow, &record), 1);
    EXPECT_EQ(SendMessage(handle, kNumbers, 2, 3), 5);
    finished = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
  EXPECT_THAT(log, ElementsAre("abc", "2 3"));
  EXPECT_EQ(window->handledOn, std::this_thread::get_id());
}

TEST_F(Messages, TheEndOfAWindowReleasesAWorkerThatSendsToIt) {
  std::atomic<bool> started = false;
  std::jthread worker([&] {
    started = true;
    // The result is 0 whether the window ends before the send or while the worker waits in it.
    EXPECT_EQ(SendMessage(handle, kNumbers, 2, 3), 0);
  });
  while (!started) std::this_thread::yield();
  window.reset();
  worker.join();
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(Messages, QuittingEndsNestedLoopsAndGivesTheExitCode) {
  window->onEnd = [&] {
    // Posted as a task, so that the quit happens inside the nested loop. It must end that loop
    // with false and still give 3 to the outer one.
    PostTask([] { PostQuitMessage(3); });
    EXPECT_FALSE(RunMessageLoopUntil([] { return false; }));
  };
  window->PostMessage(kEnd);
  EXPECT_EQ(RunMessageLoop(), 3);
}

TEST(RegisteredMessages, AreTheSameForANameAndOtherwiseDistinct) {
  const UINT first = RegisterWindowMessage("Test First");
  EXPECT_NE(RegisterWindowMessage("Test Second"), first);
  EXPECT_EQ(RegisterWindowMessage("Test First"), first);
}

}  // namespace
}  // namespace korvo
