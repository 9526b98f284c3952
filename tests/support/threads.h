#pragma once

#include <cstddef>

namespace korvo::test {

/** How many threads this process runs now. */
std::size_t ThreadCount();

/** Waits in real time until this process runs at most `count` threads, so that the workers started since it
 *  was counted have ended and posted whatever they post. False when they have not after a minute. */
[[nodiscard]] bool AwaitThreads(std::size_t count);

}  // namespace korvo::test
