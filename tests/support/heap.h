#pragma once

#include <optional>

namespace korvo::test {

/** Why a test that counts the C library's heap is skipped in a sanitizer build. */
inline constexpr const char* kHeapCountedInReleaseOnly =
    "mallinfo2 counts the C library's heap, which a sanitizer replaces with its own: "
    "this test means something only in the release build";

/** The bytes that the C library's heap has handed out, or nothing under a sanitizer, whose allocator it
 *  does not know. */
std::optional<long long> CLibraryHeapInUse();

}  // namespace korvo::test
