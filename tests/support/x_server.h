#pragma once

#include <string>

#include "platform/os/files.h"
#include "platform/os/process.h"

namespace korvo::test {

/** An Xvfb on a free display number, without a window manager. It draws no pointer, whose picture would
 *  otherwise be in the screen's pixels, over whatever the programs drew. */
class XServer {
 public:
  /** Returns once it is ready, or has failed to start. */
  XServer(int width, int height);
  ~XServer();

  /** The value for $DISPLAY; empty if it did not start. */
  const std::string& display() const { return display_; }
  std::string Output() const;
  /** A file that ends with the screen's pixels as they are now, one word each: 0x??RRGGBB. */
  std::string ScreenFile() const { return directory_.path() + "Xvfb_screen0"; }

 private:
  os::TemporaryDirectory directory_;
  std::string output_ = directory_.path() + "output";
  os::Process process_;
  std::string display_;
};

}  // namespace korvo::test
