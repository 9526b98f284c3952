#include "tests/desktop/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

constexpr char kServerOutput[] = "server-output";
constexpr char kScreenFile[] = "Xvfb_screen0";

/** The server prints its number on a line of its own once it is ready. */
std::string DisplayIn(const std::string& output) {
  if (!output.ends_with('\n')) return {};
  for (const std::string_view line : SplitLines(output)) {
    if (ParseInt(line)) return ":" + std::string(line);
  }
  return {};
}

}  // namespace

Desktop::Desktop()
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", Format("%dx%dx24", kWidth, kHeight), "-fbdir",
               directory_.path(), "-nolisten", "tcp", "-noreset"},
              {.outputFile = directory_.path() + kServerOutput}) {
  std::string output;
  Eventually([&] {
    output = os::ReadFile(directory_.path() + kServerOutput).value_or("");
    return !DisplayIn(output).empty() || server_.Status();
  });
  EXPECT_NE(DisplayIn(output), "") << "Xvfb did not start: " << output;
  environment_ = {"DISPLAY=" + DisplayIn(output), "QT_QPA_PLATFORM=xcb", "QT_SCALE_FACTOR=1",
                  "QT_IM_MODULE=compose"};
}

Desktop::~Desktop() {
  // Unlike the kill that would follow, this lets it remove its socket.
  server_.Signal(SIGTERM);
  server_.Wait();
}

std::optional<std::string> Desktop::Run(const std::vector<std::string>& command) const {
  const std::string output = directory_.path() + "tool-output";
  os::Process tool(command, {environment_, output});
  EXPECT_TRUE(tool.started()) << command.front() << " is not installed";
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
  Do({"getwindowfocus", "windowmove", "%1", "0", "0", "windowsize", "%1", std::to_string(kWidth),
      std::to_string(kHeight)});
}

void Desktop::Click(Point point) const {
  Do({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
}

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
  // The file ends with the pixels, one word each.
  const std::string file = os::ReadFile(directory_.path() + kScreenFile).value_or("");
  if (file.size() < kScreenBytes) return std::nullopt;
  const char* pixels = file.data() + file.size() - kScreenBytes;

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
