#pragma once

#include <string>

// What a start-up does to the install directory before it reads the settings. Failures are ignored: the
// program runs without these files, too.

namespace korvo {

/** Creates the directory and copies in the shipped sounds, language files and VRML files that it lacks. */
void InstallShippedFiles(const std::string& directory);

/** Of the settings files of earlier releases, "veltre*.ini" in our private Windows directory, moves the one
 * last used to `profilePath` and deletes the others. Files not used since 30 November 1999 are too old to
 * keep. */
void MigrateOldSettings(const std::string& profilePath);

}  // namespace korvo
