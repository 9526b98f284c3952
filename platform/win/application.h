#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvo {

/** The connection to the screen. One exists for as long as there are windows, and the thread that
 *  made it is the user-interface thread. */
class WindowSystem {
 public:
  /** Ends the process when there is no screen, so ask FindDisplayProblem first. */
  explicit WindowSystem(const std::string& programName);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  /** One line that says why no window can be opened, or nothing when all is well. */
  static std::optional<std::string> FindDisplayProblem();

  /** Makes SIGINT and SIGTERM call PostQuitMessage(0), waking the loop to do so. */
  void QuitOnSignals();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

/** Delivers input, posted messages and timers until PostQuitMessage, sleeping while there are none.
 *  Returns the exit code. */
int RunMessageLoop();

/** The same, nested inside a handler, until `done` holds; it is asked after everything that happens.
 *  False when the loop ended because the program is quitting. */
bool RunMessageLoopUntil(const std::function<bool()>& done);

/** Delivers all that is due now, and all that this causes, without ever sleeping. */
void PumpMessages();

/** Ends every message loop, innermost first; modal dialogs and menus count as cancelled. Any thread. */
void PostQuitMessage(int exitCode);

/** Whether PostQuitMessage has been called, so that long work had better stop. */
bool IsQuitting();

/** Runs `task` on the user-interface thread, in its turn among the posted messages. Any thread. */
void PostTask(std::function<void()> task);

/** Milliseconds of the program's clock until the next timer is due; nothing when none is set. */
std::optional<std::int64_t> TimeToNextTimer();

/** Has the message loops call `idle` wherever they would sleep, so that whoever owns the clock can
 *  move it. An empty function brings the sleeping back. */
void SetIdleHandler(std::function<void()> idle);

}  // namespace korvo
