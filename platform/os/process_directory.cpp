#include "platform/os/process_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/os/strings.h"

namespace korvo::os {
namespace {

// Marks a directory as one of these. The system ends its lock with the process, however that ends.
constexpr const char* kLockFile = ".korvo-in-use";

bool TryLock(const Descriptor& file) { return flock(file.get(), LOCK_EX | LOCK_NB) == 0; }

Descriptor MarkInUse(const std::string& directory) {
  // Locked before it gets its name, or another process could take it for abandoned.
  const std::string unnamed = directory + "lock";
  Descriptor lock(open(unnamed.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (TryLock(lock)) RenameFile(unnamed, directory + kLockFile);
  return lock;
}

void RemoveIfAbandoned(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) return;
  const Descriptor lock(open((path + '/' + kLockFile).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (TryLock(lock)) RemoveTree(path);
}

// By name alone at first, for the system's temporary directory may hold thousands of other things.
void RemoveAbandonedIn(const std::string& parent) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(parent.c_str()), closedir);
  if (!listing) return;
  while (const dirent* entry = readdir(listing.get())) {
    if (std::string_view(entry->d_name).starts_with("korvo-")) RemoveIfAbandoned(parent + entry->d_name);
  }
}

}  // namespace

ProcessDirectory::ProcessDirectory() {
  if (!directory_.ok()) return;
  lock_ = MarkInUse(path());
  RemoveAbandonedIn(std::string(DirectoryOf(TrimRight(path(), "/"))));
}

}  // namespace korvo::os
