#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/process.h"

namespace korvo::test {

/** A session bus of its own, with the bus of assistive technology that a desktop session offers on it, so
 * that a program started in its environment can be read as a screen reader reads it. The registry of that bus
 *  watches the keyboard of an X display. */
class AssistiveBus {
 public:
  explicit AssistiveBus(const std::string& display);
  ~AssistiveBus();
  AssistiveBus(const AssistiveBus&) = delete;
  AssistiveBus& operator=(const AssistiveBus&) = delete;

  /** What is not installed, if anything; then the bus is not there. */
  const std::string& missing() const { return missing_; }
  /** The variables that lead to the bus, and have the toolkit offer its windows to assistive technology. */
  std::vector<std::string> environment() const;

 private:
  std::string Output(const std::string& name) const;
  [[nodiscard]] bool StartSession();
  [[nodiscard]] bool StartLauncher(const std::string& display);

  os::TemporaryDirectory directory_;
  std::optional<os::Process> session_;
  std::optional<os::Process> launcher_;
  std::string address_;
  std::string missing_;
};

}  // namespace korvo::test
