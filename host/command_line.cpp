/*
 * Turns the program's arguments into one CommandLine, whose action tells the caller what to do.
 * The scan ends early at help, version or a refusal; otherwise the world is checked after it, and
 * a local one becomes an absolute path or a file URL.
 */
#include "host/command_line.h"

#include "platform/os/files.h"
#include "platform/web/url.h"

namespace korvo::host {
namespace {

CommandLine Refusal(std::string problem) {
  return {.action = CommandLine::Action::kRefuse, .problem = std::move(problem)};
}

// In the addresses that are derived from a world's own, these characters have meanings of their own.
std::string AddressOfFile(const std::string& path) {
  const std::string absolute = os::AbsolutePath(path);
  // "/a/b.vtx" stays a path, while "/a/my b.vtx" has a space and becomes a file URL.
  return absolute.find_first_of(" \t#?:\\") == std::string::npos ? absolute : web::FileUrlOf(absolute);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  for (const std::string& argument : arguments) {
    // The first deciding argument wins: "--help --bad" shows the help, "--bad --help" is refused.
    if (argument == "--help") return {.action = CommandLine::Action::kHelp};
    if (argument == "--version") return {.action = CommandLine::Action::kVersion};
    if (argument == "--plugin") {
      command.plugIn = true;
    } else if (argument.starts_with('-')) {
      return Refusal("unknown option " + argument + " (try --help)");
    } else if (!command.world.empty()) {
      return Refusal("more than one world given (try --help)");
    } else {
      command.world = argument;
    }
  }
  // An empty argument ends here too.
  if (command.world.empty()) return Refusal("no world given (try --help)");
  if (const std::optional<std::string> path = web::LocalPathOf(command.world)) {
    // Read only to prove that it can be; the contents are dropped.
    if (!os::ReadFile(*path)) return Refusal("cannot read the world file " + *path);
    command.world = AddressOfFile(*path);
  }
  return command;
}

}  // namespace korvo::host
