#pragma once

#include <string>

#include "platform/os/descriptor.h"
#include "platform/os/files.h"

namespace korvo::os {

/** A private temporary directory that is cleared away even when its process is killed: making one removes
 *  those beside it whose processes have gone. */
class ProcessDirectory {
 public:
  ProcessDirectory();

  const std::string& path() const { return directory_.path(); }

 private:
  Descriptor lock_;  // first, so that it is held until the directory has gone
  TemporaryDirectory directory_;
};

}  // namespace korvo::os
