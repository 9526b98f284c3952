#pragma once

#include <set>
#include <string>

#include "platform/os/descriptor.h"
#include "platform/os/files.h"

namespace korvo::test {

/** A temporary directory in which the kernel reports every file that any process opens, makes or removes. */
class WatchedDirectory {
 public:
  WatchedDirectory();

  const std::string& path() const { return directory_.path(); }

  /** The names touched since the last call. */
  std::set<std::string> TakeTouched();

 private:
  os::TemporaryDirectory directory_;
  os::Descriptor events_;
};

}  // namespace korvo::test
