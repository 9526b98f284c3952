#include "bench/virtual_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace korvo::bench {

VirtualDisplay::VirtualDisplay() {
  if (server_.display().empty()) return;
  setenv("DISPLAY", server_.display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  screen_ = os::Descriptor(open(server_.ScreenFile().c_str(), O_RDONLY | O_CLOEXEC));
}

std::uint32_t VirtualDisplay::ColourAt(int x, int y) const {
  constexpr std::uint32_t kColourBits = 0xFFFFFF;
  std::uint32_t pixel = 0;
  const off_t offset = lseek(screen_.get(), 0, SEEK_END) - off_t{sizeof pixel} * ((kHeight - y) * kWidth - x);
  return pread(screen_.get(), &pixel, sizeof pixel, offset) == sizeof pixel ? pixel & kColourBits
                                                                            : kBareScreen;
}

bool VirtualDisplay::ShowsAnything() const {
  constexpr int kStep = 32;  // finer than any window
  for (int y = kStep / 2; y < kHeight; y += kStep) {
    for (int x = kStep / 2; x < kWidth; x += kStep) {
      if (ColourAt(x, y) != kBareScreen) return true;
    }
  }
  return false;
}

}  // namespace korvo::bench
