// Whether a chat slows down as its lines pile up.

#include <cmath>

#include "bench/bench.h"
#include "chat/chat_tab_ctrl.h"
#include "platform/os/clock.h"
#include "platform/win/application.h"
#include "platform/win/frame_wnd.h"
#include "tests/support/session/client_fixture.h"

namespace korvo::bench {
namespace {

constexpr int kFewLines = 100;
constexpr int kManyLines = 10'000;
constexpr int kLinesTimed = 101;
constexpr char kLine[] = "Has anyone seen the balloon that stood by the fountain a minute ago?";

/** The time for a line, painting included, once there are many, over the time when there are few. */
double Slowdown(const std::function<void()>& addLine) {
  // Adds the lines untimed and pumps, so that their painting is not charged to the first timed
  // line. The timed lines stay in the view too.
  const auto timeAfter = [&](int lines) {
    for (int line = 0; line < lines; ++line) addLine();
    PumpMessages();
    return Median(kLinesTimed, [&] {
      return CpuSeconds([&] {
        addLine();
        PumpMessages();
      });
    });
  };
  const double early = timeAfter(kFewLines - kLinesTimed / 2);
  return timeAfter(kManyLines - kFewLines - kLinesTimed) / early;
}

double AppendToRichEdit() {
  // Set before the window system is made, since Qt reads the variable when its application object
  // is constructed.
  const test::ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
  const WindowSystem windows("korvo-bench");
  CFrameWnd frame;
  frame.Create("", {500, 350}, "");
  CRichEditCtrl view;
  view.Create(WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, {0, 0, 500, 320}, &frame);
  view.SetAutoScroll(true);
  frame.ShowWindow(SW_SHOW);
  return Slowdown([&] { view.AppendText(std::string(kLine) + "\n", {}); });
}

double ShowAndLogLine() {
  const test::ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
  const WindowSystem windows("korvo-bench");
  const os::ManualClock clock;
  const test::FreshHome home;
  TheApp().InitApp();
  test::SessionClient client;
  CKorvoChatTabCtrl tabs(&client.shell);
  tabs.MoveWindow(client.shell.GetClientRect());
  if (!client.LogIn()) return NAN;
  CKorvoUIChat& chat = *tabs.GetCurrentChatWindow();
  const double slowdown = Slowdown([&] { chat.OnChatText(kLine, "Ada", kChatFromOther, false, 0, false); });
  // The ratio counts only if the lines were logged. kLine takes 69 bytes with its terminator, so a
  // log of 690,000 bytes or less gives NaN.
  return home.Read("chatLog/public/Public.htm").size() > kManyLines * sizeof kLine ? slowdown : NAN;
}

const Registration kRichEdit({"win/rich-edit", "appending to a rich edit of 10,000 lines, over one of 100",
                              Bound::kAtMost, 2, "x", AppendToRichEdit});
const Registration kChatLine({"chat/line", "the 10,000th chat line shown and logged, over the 100th",
                              Bound::kAtMost, 2, "x", ShowAndLogLine});

}  // namespace
}  // namespace korvo::bench
