#pragma once

#include <cstdint>

#include "platform/os/descriptor.h"
#include "tests/support/x_server.h"

namespace korvo::bench {

/** An X server with software GL and no window manager. This process, and those that it starts, use it. */
class VirtualDisplay {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 800;
  static constexpr std::uint32_t kBareScreen = 0x000000;

  VirtualDisplay();

  bool ready() const { return static_cast<bool>(screen_); }
  /** 0xRRGGBB. It is read without the server's help, so watching a program does not hold it up. */
  std::uint32_t ColourAt(int x, int y) const;
  /** Whether some window has painted, anywhere on the screen. */
  bool ShowsAnything() const;

 private:
  test::XServer server_{kWidth, kHeight};
  os::Descriptor screen_;
};

}  // namespace korvo::bench
