#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>

#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/win/application.h"
#include "platform/win/text.h"
#include "tests/support/ui/ui.h"
#include "tests/support/ui/user.h"

namespace korvo::test {
namespace {

/** Opens the window system for the first test, and gives every test a fresh start. */
class Stage : public testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const testing::TestSuite&) override {
    if (windows_) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", os::TempDirectory().c_str(), 0);
    // The off-screen platform remarks on everything that only a window manager could do.
    if (std::string_view(std::getenv("QT_QPA_PLATFORM")) == "offscreen") {
      setenv("QT_LOGGING_RULES", "default.warning=false", 0);
    }
    windows_.emplace("korvo-test");
    SetIdleHandler(ActWhileIdle);
  }

  void OnTestStart(const testing::TestInfo&) override {
    clock_.emplace();
    codePage_ = GetCodePage();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    ForgetAnswers();
    ReleaseMouse();
    // Running the loop out takes back a request to quit that the test may have left.
    PostQuitMessage(0);
    RunMessageLoop();
    Pump();
    SetCodePage(codePage_);
    SetRightToLeftDialogs(false);
    GetStockTexts() = {};
    clock_.reset();
  }

  void OnTestProgramEnd(const testing::UnitTest&) override { windows_.reset(); }

 private:
  std::optional<WindowSystem> windows_;
  std::optional<os::ManualClock> clock_;
  int codePage_ = 0;
};

}  // namespace
}  // namespace korvo::test

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new korvo::test::Stage);
  return RUN_ALL_TESTS();
}
