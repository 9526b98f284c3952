/*
 * Counts threads by the entries of /proc/self/task, one for each thread, and polls that count
 * until it has fallen to a limit.
 */
#include "tests/support/threads.h"

#include <filesystem>
#include <iterator>

#include "tests/support/eventually.h"

namespace korvo::test {

std::size_t ThreadCount() {
  std::error_code error;
  // Given an error code, the iterator reports failure there instead of throwing.
  const std::filesystem::directory_iterator tasks("/proc/self/task", error);
  return error ? 0 : static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator()));
}

bool AwaitThreads(std::size_t count) {
  return Eventually([count] { return ThreadCount() <= count; });
}

}  // namespace korvo::test
