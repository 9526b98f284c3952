#include "platform/os/descriptor.h"

#include <unistd.h>

namespace korvo::os {

void Descriptor::Close() {
  if (fd_ >= 0) close(std::exchange(fd_, -1));
}

}  // namespace korvo::os
