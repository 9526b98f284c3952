#pragma once

#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tests/support/environment.h"

namespace korvo::test {

/** Is the user's web browser for as long as it lives: a program that only notes its arguments, and then ends
 *  with `exitStatus`. */
class RecordingBrowser {
 public:
  explicit RecordingBrowser(int exitStatus = 0);

  /** The addresses opened so far, once there are at least `count`. */
  std::vector<std::string> Opened(size_t count = 0) const;

 private:
  os::TemporaryDirectory directory_;
  ScopedVariable browser_{"BROWSER", directory_.path() + "browser"};
};

}  // namespace korvo::test
