#pragma once

#include <cstddef>

// What content may cost. Anyone can put a file before everyone near them, so nothing that a file says is
// unbounded.

namespace korvo::mv3d {

inline constexpr std::size_t kMiB = 1 << 20;

/** What one world, or one avatar or object, may use together with all the files that it pulls in. */
struct Allowance {
  std::size_t fileBytes;  // of one file, unzipped
  std::size_t memory;
  int files;
  int visits;  // of nodes in one frame, each USE counted
  std::size_t triangles;
  int textureSide;
  double scriptSeconds;  // of processor time without a pause
  std::size_t scriptMemory;
  std::size_t scriptBytes;  // of one script's source, whose compiling cannot be interrupted
};

inline constexpr Allowance kWorldAllowance{64 * kMiB, 512 * kMiB, 20'000,      300'000, 3'000'000,
                                           2048,      2.0,        1024 * kMiB, kMiB};
inline constexpr Allowance kGuestAllowance{8 * kMiB, 48 * kMiB, 100,        5'000,    150'000,
                                           1024,     0.5,       256 * kMiB, kMiB / 16};

inline constexpr int kMaxNesting = 150;      // of nodes in a file, in an expanded PROTO, and in the scene
inline constexpr int kMaxFileDepth = 8;      // of Inlines and EXTERNPROTOs
inline constexpr int kMaxPrototypes = 1000;  // of one file
inline constexpr std::size_t kMaxInterfaceSize = 1000;
inline constexpr std::size_t kMaxListLength = 4'000'000;
inline constexpr std::size_t kMaxCascadeCost = 50'000;  // an event costs one, and more for a long list

}  // namespace korvo::mv3d
