#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/os/files.h"

namespace korvo {

/** The file behind `TraceMessage`. It holds its own copy of the two settings that steer it, so any thread may
 *  write while the user-interface thread changes the store. */
class TraceLog {
 public:
  static constexpr std::string_view kEnableKey = "[Trace]enable";
  static constexpr std::string_view kDirectoryKey = "[User]localDirectory";

  void Configure(bool enabled, std::string directory);
  bool IsEnabled() const { return enabled_; }

  /** Marks a start-up. Its banner is written now or, while tracing is off, before its first text. */
  void Restart();
  void Write(std::string_view text);
  void Close();

 private:
  void StartIfNeeded();

  std::atomic<bool> enabled_ = false;
  std::mutex mutex_;
  std::string directory_;
  os::OutputFile file_;
  bool started_ = false;
};

}  // namespace korvo
