#pragma once

namespace korvo::test {

/** The bytes that the heap has handed out and not taken back: the C library's, or under a sanitizer the
 *  allocator that takes its place, whose red zones and freed blocks kept aside do not count. */
long long HeapInUse();

}  // namespace korvo::test
