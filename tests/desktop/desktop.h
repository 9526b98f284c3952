#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tests/support/x_server.h"

namespace korvo::test {

/** An X display of its own, with one person's keyboard, mouse, clipboard and eyes. It has no window manager.
 *  What is done at it is queued by the X server, so a slow program gets all of it, and in order. */
class Desktop {
 public:
  struct Point {
    int x = 0;
    int y = 0;
  };

  /** A stretch of the screen's columns. */
  struct Span {
    int left = 0;
    int right = 0;
  };

  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 780;

  Desktop();

  /** The value for $DISPLAY. */
  const std::string& display() const { return server_.display(); }
  /** The environment in which a program uses this display. */
  const std::vector<std::string>& environment() const { return environment_; }

  /** Waits for a visible window whose title matches the expression, and gives it the keyboard. */
  [[nodiscard]] bool Activate(const std::string& title) const;
  /** Makes the window that has the keyboard fill the screen. */
  void Maximize() const;
  void Click(Point point) const;
  void Type(const std::string& text) const;
  /** Keys have their X names: "Return", "ctrl+c". */
  void Press(const std::string& key) const;
  void Hold(const std::string& key) const;
  void Release(const std::string& key) const;

  std::string Clipboard() const;
  /** Where this colour, 0xRRGGBB, is on the screen. */
  std::optional<Span> Locate(std::uint32_t colour) const;

 private:
  /** What the tool has printed, if it succeeds. */
  std::optional<std::string> Run(const std::vector<std::string>& command) const;
  void Do(std::vector<std::string> action) const;

  os::TemporaryDirectory directory_;
  XServer server_{kWidth, kHeight};
  std::vector<std::string> environment_;
};

}  // namespace korvo::test
