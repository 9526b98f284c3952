#pragma once

#include <string>

// The running program and the places that belong to it. Directories end in '/'.
namespace korvo::os {

/** The release, as --version prints it. */
const char* ProgramVersion();

/** The directory of the running executable. */
std::string ProgramDirectory();

/** Where the shipped "resources/" and "demo/" lie, in the build tree as in an installed copy. */
std::string DataDirectory();

/** The client's install directory: $KORVO_HOME, else $XDG_DATA_HOME/korvo. It may not exist yet. */
std::string HomeDirectory();

/** A private temporary directory of this process, made at first use and removed at exit. */
const std::string& TempDirectory();

/** Whether someone may read what goes to standard error: it is a terminal, or the process has one. Not so
 *  when the program was started from the desktop. */
bool HasTerminal();

/** Makes SIGINT and SIGTERM ask for an orderly end. Returns a descriptor that then becomes readable. */
int CatchStopSignals();
bool StopRequested();

}  // namespace korvo::os
