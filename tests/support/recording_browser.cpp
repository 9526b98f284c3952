/*
 * Poses as the browser through a shell script that BROWSER names. Each run appends its arguments,
 * one per line, to a log beside the script, and Opened polls that log.
 */
#include "tests/support/recording_browser.h"

#include <sys/stat.h>

#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::test {

RecordingBrowser::RecordingBrowser(int exitStatus) {
  const std::string program = directory_.path() + "browser";
  os::WriteFile(program,
                "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\nexit " + std::to_string(exitStatus) + "\n");
  chmod(program.c_str(), S_IRWXU);
}

// If the wait gives up, this returns the addresses found by then, perhaps fewer than `count`.
std::vector<std::string> RecordingBrowser::Opened(size_t count) const {
  std::vector<std::string> addresses;
  Eventually([&] {
    const std::string log = os::ReadFile(directory_.path() + "browser.log").value_or("");
    const std::vector<std::string_view> lines = SplitLines(log);
    addresses.assign(lines.begin(), lines.end());
    return addresses.size() >= count;
  });
  return addresses;
}

}  // namespace korvo::test
