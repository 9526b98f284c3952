#include "tests/support/net/server_program.h"

#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

std::vector<std::string> CommandLine(const std::string& root) {
  std::vector<std::string> arguments{os::ProgramDirectory() + "../bin/korvo-server", "--port", "0"};
  if (!root.empty()) arguments.insert(arguments.end(), {"--root", root});
  return arguments;
}

}  // namespace

ServerProgram::ServerProgram(const std::string& root) : process_(CommandLine(root), {.outputFile = output_}) {
  std::string line;
  Eventually([&] {
    line = os::ReadFile(output_).value_or("");
    return line.ends_with('\n') || !process_.started() || process_.Status();
  });
  if (Contains(line, "listening on")) port_ = LeadingInt(line.substr(line.rfind(':') + 1));
}

}  // namespace korvo::test
