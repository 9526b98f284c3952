#include "platform/win/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <clocale>
#include <limits>

#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/win/message_queue.h"
#include "platform/win/qt/caret.h"
#include "platform/win/qt/event_loop.h"
#include "platform/win/qt/peer.h"
#include "platform/win/qt/theme.h"
#include "platform/win/scoped_push.h"
#include "platform/win/timers.h"
#include "platform/win/window_state.h"

namespace korvo {
namespace {

using win::MessageQueue;

// A flood of posted messages must not starve input, painting and timers.
constexpr int kPostedPerTurn = 256;
// Showing a window takes the toolkit a few turns, but an animation would keep it busy for ever.
constexpr int kToolkitTurnsPerPump = 8;

std::atomic<bool> g_quitting = false;
std::atomic<int> g_exitCode = 0;

class Toolkit : public QApplication {
 public:
  Toolkit(int& argc, char** argv) : QApplication(argc, argv) {
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
  }

  static Toolkit& Get() { return *static_cast<Toolkit*>(instance()); }

  bool notify(QObject* receiver, QEvent* event) override {
    if (!MessageQueue::Get().IsUiThread()) return QApplication::notify(receiver, event);
    if (event->isSinglePointEvent())
      pointer = static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint();
    // Any event may post a message or end a loop, so a sleep that is about to begin must not.
    if (std::exchange(sleeping_, false)) eventDispatcher()->wakeUp();
    ++delivered_;
    caret_.Notice(*event);
    const win::ScopedPush inHand(eventsInHand_, event);
    return QApplication::notify(receiver, event);
  }

  /** True when there were any. */
  bool DeliverEvents() {
    const auto before = delivered_;
    processEvents();
    if (eventsInHand_.empty() && !win::WindowState::IsDispatching()) DeleteDiscarded();
    return delivered_ != before;
  }

  void Sleep() {
    if (const auto idle = idleHandler) return idle();
    const auto wait = TimeToNextTimer();
    if (wait && os::ManualClock::Current() == nullptr) {
      alarm_.start(static_cast<int>(std::min<std::int64_t>(*wait, std::numeric_limits<int>::max())));
    } else {
      alarm_.stop();
    }
    sleeping_ = true;
    processEvents(QEventLoop::WaitForMoreEvents);
    sleeping_ = false;
  }

  void DeleteDiscarded() {
    // Oldest first, which puts children before their parents.
    for (auto& peer : std::exchange(discarded, {})) peer.reset();
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::vector<std::unique_ptr<win::Peer>> discarded;
  std::function<void()> idleHandler;
  std::optional<QPoint> pointer;

 private:
  QTimer alarm_;
  win::CaretBlinker caret_;
  std::vector<QEvent*> eventsInHand_;
  std::uint64_t delivered_ = 0;
  bool sleeping_ = false;
};

/** One turn of our own messages, cut short when `done` holds. True when there were any. */
bool DeliverMessages(const std::function<bool()>& done) {
  MessageQueue& queue = MessageQueue::Get();
  bool delivered = queue.ServeSends();
  for (int count = 0; count < kPostedPerTurn && !done() && queue.RunNextPosted(); ++count) delivered = true;
  return (!done() && win::FireNextTimer()) || delivered;
}

}  // namespace

struct WindowSystem::Parts {
  explicit Parts(std::string programName) : name(std::move(programName)) {}

  std::string name;
  int argc = 1;
  char* argv[2] = {name.data(), nullptr};
  Toolkit toolkit{argc, argv};
  std::unique_ptr<QSocketNotifier> stopSignals;
};

WindowSystem::WindowSystem(const std::string& programName) {
  // The toolkit's warnings are of no use to a user. QT_LOGGING_RULES="*.warning=true" brings them back.
  QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
  parts_ = std::make_unique<Parts>(programName);
  // The toolkit has just adopted the user's locale, but files and packets need the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  win::ApplyTheme();
  MessageQueue::Get().Open([dispatcher = QApplication::eventDispatcher()] { dispatcher->wakeUp(); });
}

WindowSystem::~WindowSystem() {
  for (const HWND handle : MessageQueue::Get().AllWindows()) {
    if (CWnd* window = CWnd::FromHandle(handle)) window->DestroyWindow();
  }
  MessageQueue::Get().Close();
  parts_->toolkit.DeleteDiscarded();
}

void WindowSystem::QuitOnSignals() {
  parts_->stopSignals = std::make_unique<QSocketNotifier>(os::CatchStopSignals(), QSocketNotifier::Read);
  QSocketNotifier* notifier = parts_->stopSignals.get();
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
    notifier->setEnabled(false);
    PostQuitMessage(0);
  });
}

int RunMessageLoop() {
  RunMessageLoopUntil([] { return false; });
  g_quitting = false;
  return g_exitCode;
}

bool RunMessageLoopUntil(const std::function<bool()>& done) {
  const std::function<bool()> over = [&] { return g_quitting || done(); };
  while (!over()) {
    Toolkit::Get().DeliverEvents();
    if (!DeliverMessages(over) && !over()) Toolkit::Get().Sleep();
  }
  return done();
}

void PumpMessages() {
  for (int toolkitTurns = 0; toolkitTurns < kToolkitTurnsPerPump; ++toolkitTurns) {
    const bool hadEvents = Toolkit::Get().DeliverEvents();
    if (DeliverMessages([] { return false; })) {
      toolkitTurns = 0;
    } else if (!hadEvents) {
      return;
    }
  }
}

void PostQuitMessage(int exitCode) {
  g_exitCode = exitCode;
  g_quitting = true;
  MessageQueue::Get().Wake();
}

bool IsQuitting() { return g_quitting; }

void PostTask(std::function<void()> task) { MessageQueue::Get().Post(std::move(task)); }

void SetIdleHandler(std::function<void()> idle) { Toolkit::Get().idleHandler = std::move(idle); }

void win::DeleteWhenIdle(std::unique_ptr<Peer> peer) { Toolkit::Get().discarded.push_back(std::move(peer)); }

QPoint win::LastPointerPosition() { return Toolkit::Get().pointer.value_or(QCursor::pos()); }

}  // namespace korvo

// Asked for by the leak sanitizer. These libraries keep some of their state until the process ends.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libCoin\nleak:libfontconfig\nleak:libdbus-1\n";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
// NOLINTEND(bugprone-reserved-identifier)
