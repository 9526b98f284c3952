/*
 * Prepares the disk for a start: it adds shipped files that the install directory lacks, and turns
 * the most recently read old settings file into the current profile. Paths are joined by plain
 * concatenation, so directory arguments must end with a slash.
 */
#include "control/app/install_directory.h"

#include <ctime>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

struct ShippedFolder {
  const char* source;  // below the data directory
  const char* target;  // below the install directory
};

constexpr ShippedFolder kShippedFolders[] = {
    {"resources/sounds/", "sound/"},
    {"resources/languages/", ""},
    {"resources/vrml/", ""},
};

// Mirrors the source tree by calling itself for each subfolder. A file whose name already exists
// in the target is left as it is, so a user's changed copy survives, but a newer shipped version
// does not replace it either.
void CopyMissingFiles(const std::string& source, const std::string& target) {
  os::MakeDirectories(target);
  for (const os::FileInfo& file : os::ListDirectory(source)) {
    if (file.isDirectory) {
      CopyMissingFiles(source + file.name + '/', target + file.name + '/');
    } else if (!os::Stat(target + file.name)) {
      os::CopyFile(source + file.name, target + file.name);
    }
  }
}

bool IsOldSettingsFile(const os::FileInfo& file) {
  return !file.isDirectory && StartsWithNoCase(file.name, "veltre") && EndsWithNoCase(file.name, ".ini");
}

// Files last read no later than 30 November 1999, 11:00 local time, are too old to take over.
std::time_t MigrationCutOff() {
  constexpr int kYear = 1999;
  constexpr int kMonth = 11;
  constexpr int kDay = 30;
  constexpr int kHour = 11;
  constexpr int kFirstTmYear = 1900;
  constexpr int kSystemDecidesDaylightSaving = -1;
  // The tm fields count months from 0 and years from 1900, so November 1999 becomes 10 and 99.
  std::tm local{.tm_hour = kHour,
                .tm_mday = kDay,
                .tm_mon = kMonth - 1,
                .tm_year = kYear - kFirstTmYear,
                .tm_isdst = kSystemDecidesDaylightSaving};
  return std::mktime(&local);
}

}  // namespace

void InstallShippedFiles(const std::string& directory) {
  for (const ShippedFolder& folder : kShippedFolders) {
    // An empty target puts the files directly into the install directory.
    CopyMissingFiles(os::DataDirectory() + folder.source, directory + folder.target);
  }
}

void MigrateOldSettings(const std::string& profilePath) {
  const std::string windowsDirectory = os::HomeDirectory() + "windows/";
  std::string newest;
  // Starting at the cut-off instead of 0 makes files that are too old lose the comparison below,
  // and so be deleted like any other loser.
  int64_t newestTime = MigrationCutOff();
  for (const os::FileInfo& file : os::ListDirectory(windowsDirectory)) {
    if (!IsOldSettingsFile(file)) continue;
    std::string obsolete = windowsDirectory + file.name;
    if (file.accessedUnixSeconds > newestTime) {
      // After the swap, obsolete holds the previous best, or nothing for the first find. If A is
      // read and then a later-used B, A is kept at first, then swapped out and deleted. On equal
      // times the file listed first wins.
      newestTime = file.accessedUnixSeconds;
      std::swap(newest, obsolete);
    }
    if (!obsolete.empty()) os::RemoveFile(obsolete);
  }
  if (!newest.empty()) os::RenameFile(newest, profilePath);
}

}  // namespace korvo
