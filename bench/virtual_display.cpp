#include "bench/virtual_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::bench {
namespace {

/** The server prints its number on a line of its own once it is ready. */
std::string DisplayIn(const std::string& output) {
  for (const std::string_view line : SplitLines(output)) {
    if (output.ends_with('\n') && ParseInt(line)) return ":" + std::string(line);
  }
  return {};
}

}  // namespace

VirtualDisplay::VirtualDisplay()
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", Format("%dx%dx24", kWidth, kHeight), "-fbdir",
               folder_.path(), "-nolisten", "tcp", "-noreset"},
              {.outputFile = log_}) {
  std::string display;
  test::Eventually([&] {
    display = DisplayIn(os::ReadFile(log_).value_or(""));
    return !display.empty() || !server_.started() || server_.Status();
  });
  if (display.empty()) return;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  screen_ = os::Descriptor(open((folder_.path() + "Xvfb_screen0").c_str(), O_RDONLY | O_CLOEXEC));
}

VirtualDisplay::~VirtualDisplay() {
  server_.Signal(SIGTERM);
  server_.Wait();
}

std::uint32_t VirtualDisplay::ColourAt(int x, int y) const {
  constexpr std::uint32_t kColourBits = 0xFFFFFF;
  std::uint32_t pixel = 0;
  // The file ends with the pixels, one word each.
  const off_t offset = lseek(screen_.get(), 0, SEEK_END) - off_t{sizeof pixel} * ((kHeight - y) * kWidth - x);
  return pread(screen_.get(), &pixel, sizeof pixel, offset) == sizeof pixel ? pixel & kColourBits
                                                                            : kBareScreen;
}

}  // namespace korvo::bench
