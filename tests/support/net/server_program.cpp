/*
 * Runs the server as a process of its own and learns its port from the output file. The command
 * line asks for port 0, so the constructor waits for the announcement and reads the number after
 * the colon; without an announcement the port stays 0.
 */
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
  // It first says what it offers.
  constexpr std::string_view kListening = "listening on ";
  std::string said;
  Eventually([&] {
    said = os::ReadFile(output_).value_or("");
    // Without the closing newline, a half-written 4321 could be read as 43. A process that did not
    // start or has ended stops the wait too.
    return (Contains(said, kListening) && said.ends_with('\n')) || !process_.started() || process_.Status();
  });
  const std::size_t listening = said.find(kListening);
  if (listening == std::string::npos) return;
  const std::string_view address = std::string_view(said).substr(listening + kListening.size());
  port_ = LeadingInt(address.substr(address.find(':') + 1));
}

}  // namespace korvo::test
