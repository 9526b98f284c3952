/*
 * Points the environment at a private X server and reads pixels straight from the file that holds
 * its screen. Both readers find the picture by counting back from the end of that file, at four
 * bytes a pixel, so whatever precedes it does not matter. Without a server the descriptor stays
 * empty, and ready() is false.
 */
#include "bench/virtual_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvo::bench {
namespace {

constexpr std::uint32_t kColourBits = 0xFFFFFF;

}  // namespace

VirtualDisplay::VirtualDisplay() {
  if (server_.display().empty()) return;
  setenv("DISPLAY", server_.display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // Closed on exec, so the programs that are started do not inherit it.
  screen_ = os::Descriptor(open(server_.ScreenFile().c_str(), O_RDONLY | O_CLOEXEC));
}

std::uint32_t VirtualDisplay::ColourAt(int x, int y) const {
  std::uint32_t pixel = 0;
  // For x = 10 in the bottom row, 799, this is 1 * 1024 - 10 = 1014 pixels, or 4056 bytes, before
  // the end.
  const off_t offset = lseek(screen_.get(), 0, SEEK_END) - off_t{sizeof pixel} * ((kHeight - y) * kWidth - x);
  // A failed or short read counts as bare screen.
  return pread(screen_.get(), &pixel, sizeof pixel, offset) == sizeof pixel ? pixel & kColourBits
                                                                            : kBareScreen;
}

// Row by row, in few reads, so that a program's start is not held up by watching it.
bool VirtualDisplay::ShowsAnything() const {
  constexpr int kStep = 16;  // finer than any window
  constexpr std::size_t kRowBytes = sizeof(std::uint32_t) * kWidth;
  std::array<std::uint32_t, kWidth> row{};
  const off_t pixels = lseek(screen_.get(), 0, SEEK_END) - off_t{kRowBytes} * kHeight;
  // Reads rows 8, 24 and so on to 792: fifty reads for the whole screen.
  for (int y = kStep / 2; y < kHeight; y += kStep) {
    const ssize_t got = pread(screen_.get(), row.data(), kRowBytes, pixels + off_t{kRowBytes} * y);
    if (got != static_cast<ssize_t>(kRowBytes)) return false;
    if (std::any_of(row.begin(), row.end(),
                    [](std::uint32_t pixel) { return (pixel & kColourBits) != kBareScreen; }))
      return true;
  }
  return false;
}

}  // namespace korvo::bench
