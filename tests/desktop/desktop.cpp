/*
 * Plays the person at a private X display by running command line tools against it: xdotool for
 * keyboard, mouse and focus, xclip for the clipboard. Each tool runs to its end before the next
 * starts, which keeps the actions in order. Colours are found without a tool, by reading the X
 * server's screen file directly.
 */
#include "tests/desktop/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/os/process.h"
#include "tests/support/eventually.h"

namespace korvo::test {

Desktop::Desktop() {
  EXPECT_NE(server_.display(), "") << "Xvfb did not start: " << server_.Output();
  environment_ = {"DISPLAY=" + server_.display(), "QT_QPA_PLATFORM=xcb", "QT_SCALE_FACTOR=1",
                  "QT_IM_MODULE=compose"};
}

std::optional<std::string> Desktop::Run(const std::vector<std::string>& command) const {
  const std::string output = directory_.path() + "tool-output";
  os::Process tool(command, {environment_, output});
  EXPECT_TRUE(tool.started()) << command.front() << " is not installed";
  // A tool that hangs or fails gives no value, so an empty output remains distinct from a failure.
  if (!Eventually([&] { return tool.Status().has_value(); }) || tool.Wait() != 0) return std::nullopt;
  return os::ReadFile(output);
}

void Desktop::Do(std::vector<std::string> action) const {
  action.insert(action.begin(), "xdotool");
  EXPECT_TRUE(Run(action)) << testing::PrintToString(action);
}

bool Desktop::Activate(const std::string& title) const {
  return Eventually([&] {
    return Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync"})
        .has_value();
  });
}

void Desktop::Maximize() const {
  // %1 is the window that getwindowfocus has just found, so all three steps have to stay in one
  // xdotool command.
  Do({"getwindowfocus", "windowmove", "%1", "0", "0", "windowsize", "%1", std::to_string(kWidth),
      std::to_string(kHeight)});
}

void Desktop::Click(Point point) const {
  Do({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
}

// The two dashes end the options, so text that starts with a dash is typed too.
void Desktop::Type(const std::string& text) const { Do({"type", "--", text}); }

void Desktop::Press(const std::string& key) const { Do({"key", key}); }

void Desktop::Hold(const std::string& key) const { Do({"keydown", key}); }

void Desktop::Release(const std::string& key) const { Do({"keyup", key}); }

std::string Desktop::Clipboard() const {
  return Run({"xclip", "-out", "-selection", "clipboard"}).value_or("");
}

std::optional<Desktop::Span> Desktop::Locate(std::uint32_t colour) const {
  constexpr int kStride = 4;
  constexpr std::uint32_t kColourBits = 0xFFFFFF;
  constexpr std::size_t kScreenBytes = sizeof(std::uint32_t) * kWidth * kHeight;
  const std::string file = os::ReadFile(server_.ScreenFile()).value_or("");
  if (file.size() < kScreenBytes) return std::nullopt;
  // The pixels are the last 1000 * 780 * 4 = 3120000 bytes, whatever the length of the header
  // before them.
  const char* pixels = file.data() + file.size() - kScreenBytes;

  // The span starts inside out, so left stays above right if nothing matches. A single hit at x =
  // 40 makes it 40 to 40. Only every fourth column and row is looked at, so a smaller patch can be
  // missed.
  Span span{kWidth, 0};
  for (int y = 0; y < kHeight; y += kStride) {
    for (int x = 0; x < kWidth; x += kStride) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, pixels + sizeof pixel * (y * kWidth + x), sizeof pixel);
      if ((pixel & kColourBits) == colour) span = {std::min(span.left, x), std::max(span.right, x)};
    }
  }
  return span.left <= span.right ? std::optional(span) : std::nullopt;
}

}  // namespace korvo::test
