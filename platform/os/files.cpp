#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace korvo::os {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kUserOnly = 0600;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kWriteBits = 0222;
constexpr size_t kLongestFileName = 255;

bool WriteAll(const Descriptor& fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

/** The file in which new content waits until it is whole. The writer that holds the directory's lock always
 *  uses the same name, so that the draft of a killed program goes with the next write. */
struct Draft {
  explicit Draft(const std::string& directory)
      : lock(open((directory + '.').c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        path(directory + ".korvo-draft") {
    if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      RemoveFile(path);
      fd = Descriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kUserOnly));
    }
    if (fd) return;
    path += "-XXXXXX";
    fd = Descriptor(mkostemp(path.data(), O_CLOEXEC));
  }

  Descriptor lock;
  std::string path;
  Descriptor fd;
};

// The system would let root replace a file that was made read-only on purpose.
bool MayReplace(const std::string& path, const struct stat& status) {
  return (status.st_mode & kWriteBits) != 0 && access(path.c_str(), W_OK) == 0;
}

}  // namespace

std::string AsDirectory(std::string_view path) {
  return std::string(path) + (path.empty() || path.ends_with('/') ? "" : "/");
}

std::string_view FileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string_view DirectoryOf(std::string_view path) { return path.substr(0, path.rfind('/') + 1); }

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

bool IsPlainFileName(std::string_view name) {
  const auto special = [](unsigned char c) {
    return c < ' ' || c == '\x7f' || c == '/' || c == '\\' || c == ':';
  };
  return name.find_first_not_of('.') != std::string_view::npos && name.size() <= kLongestFileName &&
         std::none_of(name.begin(), name.end(), special);
}

std::optional<FileInfo> Stat(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))) {
    return std::nullopt;
  }
  return FileInfo{std::string(FileNameOf(path)), static_cast<uint64_t>(status.st_size),
                  S_ISDIR(status.st_mode), status.st_atime};
}

bool FileExists(const std::string& path) {
  const auto info = Stat(path);
  return info && !info->isDirectory;
}

bool DirectoryExists(const std::string& path) {
  const auto info = Stat(path);
  return info && info->isDirectory;
}

std::vector<FileInfo> ListDirectory(const std::string& directory) {
  std::vector<FileInfo> files;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (auto info = Stat(it->path().string())) files.push_back(std::move(*info));
  }
  std::sort(files.begin(), files.end(), [](const FileInfo& a, const FileInfo& b) { return a.name < b.name; });
  return files;
}

std::optional<std::string> ReadFile(const std::string& path, size_t limit) {
  // Without O_NONBLOCK, opening a named pipe would wait for its writer.
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::string content;
  char chunk[16384];
  while (content.size() <= limit) {
    const ssize_t got = read(fd.get(), chunk, sizeof chunk);
    if (got == 0) return content;
    if (got < 0 && errno != EINTR) break;
    if (got > 0) content.append(chunk, got);
  }
  return std::nullopt;
}

bool WriteFile(const std::string& path, std::string_view content) {
  struct stat old {};
  const bool replacing = stat(path.c_str(), &old) == 0;
  if (replacing && !MayReplace(path, old)) return false;
  const Draft draft{std::string(DirectoryOf(path))};
  if (!draft.fd) return false;

  if (replacing) fchmod(draft.fd.get(), old.st_mode & kPermissionBits);
  // Only a file that replaces another has anything to lose in a power cut.
  const bool whole = WriteAll(draft.fd, content) && (!replacing || fdatasync(draft.fd.get()) == 0);
  if (whole && RenameFile(draft.path, path)) return true;
  RemoveFile(draft.path);
  return false;
}

bool CopyFile(const std::string& from, const std::string& to) {
  const auto content = ReadFile(from);
  return content && WriteFile(to, *content);
}

bool RenameFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool MakeDirectories(const std::string& directory) {
  std::error_code ignored;
  fs::create_directories(directory, ignored);
  return DirectoryExists(directory);
}

bool RemoveTree(const std::string& directory) {
  std::error_code error;
  fs::remove_all(directory, error);
  return !error;
}

bool OutputFile::Open(const std::string& path, Mode mode) {
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (mode == Mode::kTruncate ? O_TRUNC : 0);
  fd_ = Descriptor(open(path.c_str(), flags, kUserOnly));
  return IsOpen();
}

bool OutputFile::Write(std::string_view bytes) { return IsOpen() && WriteAll(fd_, bytes); }

uint64_t OutputFile::Size() const {
  struct stat status {};
  return fstat(fd_.get(), &status) == 0 ? status.st_size : 0;
}

TemporaryDirectory::TemporaryDirectory(const std::string& parent) {
  const char* system = std::getenv("TMPDIR");
  if (system == nullptr || !DirectoryExists(system)) system = "/tmp";
  path_ = AsDirectory(parent.empty() ? system : parent) + "korvo-XXXXXX";
  ok_ = mkdtemp(path_.data()) != nullptr;
  path_ = ok_ ? path_ + '/' : "/dev/null/";
}

TemporaryDirectory::~TemporaryDirectory() {
  if (ok_) RemoveTree(path_);
}

std::optional<std::string> MakeUniqueFile(const std::string& directory, std::string_view prefix,
                                          std::string_view suffix) {
  std::string path = AsDirectory(directory).append(prefix).append("XXXXXX").append(suffix);
  if (!Descriptor(mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC))) return std::nullopt;
  return path;
}

}  // namespace korvo::os
