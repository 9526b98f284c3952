#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvo::host {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };

  Action action = Action::kRun;
  /** A URL, or an absolute path. */
  std::string world;
  bool plugIn = false;
  /** One line that says why the arguments are refused. */
  std::string problem;
};

/** Reads the arguments after the program's name. A local world file must be readable. */
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

inline constexpr std::string_view kUsage =
    "Usage: korvo [--plugin] WORLD\n"
    "Enters a shared 3D world. WORLD is the path or URL of its .vtx file.\n"
    "\n"
    "  --plugin   run the client as a browser plug-in would: the host does its\n"
    "             downloads, and dialogs close by themselves after a minute\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "F5 loads the world again. Settings, chat logs, sounds and the window's place\n"
    "are kept in $KORVO_HOME, by default $XDG_DATA_HOME/korvo. Web pages open in\n"
    "$BROWSER. Started without a terminal, the program shows its refusals in a box.\n";

}  // namespace korvo::host
