/*
 * Polls a condition every two milliseconds, for up to a minute.
 */
#include "tests/support/eventually.h"

#include <chrono>
#include <thread>

namespace korvo::test {

bool Eventually(const std::function<bool()>& condition) {
  using namespace std::chrono_literals;
  // The steady clock is immune to changes of the system time.
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

}  // namespace korvo::test
