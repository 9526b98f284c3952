#pragma once

#include "tests/support/ui/ui.h"

namespace korvo::test {

/** Moves the clock on while it waits for real threads: the feeder's passes and the downloads. */
inline bool Happens(const std::function<bool()>& condition) {
  return PumpUntil([&] {
    if (!condition()) RunFor(std::chrono::milliseconds(20));
    return condition();
  });
}

}  // namespace korvo::test
