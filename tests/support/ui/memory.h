#pragma once

#include <cstdint>

namespace korvo::test {

/** What the process holds on the heap, without the toolkit's cache of drawn pictures, which has a limit. */
std::int64_t AllocatedBytes();

}  // namespace korvo::test
