/*
 * Formats trace texts and writes them to a single file. TraceMessage tests the switch first, so a
 * disabled trace costs no formatting. In TraceLog, the methods that change state or write hold the
 * mutex, while the atomic switch can be read without it.
 */
#include "control/app/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "control/app/app.h"
#include "control/app/trace.h"
#include "platform/os/clock.h"

namespace korvo {
namespace {

constexpr size_t kLongestText = 511;

std::string Banner() {
  const std::tm now = os::UtcTime(os::NowUnixSeconds());
  std::ostringstream banner;
  banner << ">>> MVpro Trace Log - " << std::put_time(&now, "%c ") << " <<<\n\n";
  return banner.str();
}

}  // namespace

void TraceMessage(const char* format, ...) {
  if (!TheApp().IsTracing()) return;
  char text[kLongestText + 1] = "";
  va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  TheApp().WriteTrace(text);
}

void TraceLog::Configure(bool enabled, std::string directory) {
  const std::lock_guard lock(mutex_);
  enabled_ = enabled;
  directory_ = std::move(directory);
}

void TraceLog::Restart() {
  const std::lock_guard lock(mutex_);
  started_ = false;
  if (enabled_) StartIfNeeded();
}

void TraceLog::Write(std::string_view text) {
  const std::lock_guard lock(mutex_);
  // Tested under the lock, since Close or Configure may have switched tracing off after the caller
  // looked.
  if (!enabled_) return;
  StartIfNeeded();
  file_.Write(text);
}

void TraceLog::Close() {
  const std::lock_guard lock(mutex_);
  enabled_ = false;
  started_ = false;
  file_.Close();
}

// The caller must hold the mutex. A file still open from an earlier start-up is not truncated: the
// new banner goes behind the old text.
void TraceLog::StartIfNeeded() {
  if (started_) return;
  started_ = true;
  if (!file_.IsOpen()) file_.Open(directory_ + "trace.log", os::OutputFile::Mode::kTruncate);
  file_.Write(Banner());
}

}  // namespace korvo
