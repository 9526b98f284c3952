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

std::time_t MigrationCutOff() {
  std::tm local{.tm_hour = 11, .tm_mday = 30, .tm_mon = 10, .tm_year = 99, .tm_isdst = -1};
  return std::mktime(&local);
}

}  // namespace

void InstallShippedFiles(const std::string& directory) {
  for (const ShippedFolder& folder : kShippedFolders) {
    CopyMissingFiles(os::DataDirectory() + folder.source, directory + folder.target);
  }
}

void MigrateOldSettings(const std::string& profilePath) {
  const std::string windowsDirectory = os::HomeDirectory() + "windows/";
  std::string newest;
  int64_t newestTime = MigrationCutOff();
  for (const os::FileInfo& file : os::ListDirectory(windowsDirectory)) {
    if (!IsOldSettingsFile(file)) continue;
    std::string obsolete = windowsDirectory + file.name;
    if (file.accessedUnixSeconds > newestTime) {
      newestTime = file.accessedUnixSeconds;
      std::swap(newest, obsolete);
    }
    if (!obsolete.empty()) os::RemoveFile(obsolete);
  }
  if (!newest.empty()) os::RenameFile(newest, profilePath);
}

}  // namespace korvo
