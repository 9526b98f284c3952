/*
 * Reads the number of allocated bytes from whichever allocator is in use.
 */
#include "tests/support/heap.h"

#include <malloc.h>

#include <cstddef>

// Present only under a sanitizer.
// NOLINTNEXTLINE(*-reserved-identifier)
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace korvo::test {

long long HeapInUse() {
  // A weak function that nothing defines has a null address.
  if (__sanitizer_get_current_allocated_bytes)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
  return static_cast<long long>(mallinfo2().uordblks);
}

}  // namespace korvo::test
