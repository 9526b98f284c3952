#include "tests/support/ui/memory.h"

#include <malloc.h>

#include <QPixmapCache>

// Present only under a sanitizer, whose allocator the C library knows nothing of.
extern "C" __attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();

namespace korvo::test {

std::int64_t AllocatedBytes() {
  QPixmapCache::clear();
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

}  // namespace korvo::test
