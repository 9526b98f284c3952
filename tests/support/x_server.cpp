#include "tests/support/x_server.h"

#include <csignal>

#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

/** The server prints its number on a line of its own once it is ready. */
std::string DisplayIn(const std::string& output) {
  if (!output.ends_with('\n')) return {};
  for (const std::string_view line : SplitLines(output)) {
    if (ParseInt(line)) return ":" + std::string(line);
  }
  return {};
}

}  // namespace

XServer::XServer(int width, int height)
    : process_({"Xvfb", "-displayfd", "1", "-screen", "0", Format("%dx%dx24", width, height), "-fbdir",
                directory_.path(), "-nolisten", "tcp", "-noreset", "-nocursor"},
               {.outputFile = output_}) {
  Eventually([this] {
    display_ = DisplayIn(Output());
    return !display_.empty() || !process_.started() || process_.Status();
  });
}

XServer::~XServer() {
  // Unlike the kill that would follow, this lets it remove its socket.
  process_.Signal(SIGTERM);
  process_.Wait();
}

std::string XServer::Output() const { return os::ReadFile(output_).value_or(""); }

}  // namespace korvo::test
