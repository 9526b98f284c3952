#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/descriptor.h"

// Files by path. A directory's path ends in '/'. Nothing here throws.
namespace korvo::os {

/** `path` with a closing '/'. An empty path stays empty. */
std::string AsDirectory(std::string_view path);

/** What follows the last '/', and what goes before it (with the '/'; empty when there is none). */
std::string_view FileNameOf(std::string_view path);
std::string_view DirectoryOf(std::string_view path);

/** `path` from the root, with "." and ".." worked out. It need not exist. */
std::string AbsolutePath(const std::string& path);

/** Whether `name` can only mean a file directly inside a directory: it is not empty or made of dots, and
 *  holds no slash, backslash, colon or control byte. */
bool IsPlainFileName(std::string_view name);

struct FileInfo {
  std::string name;
  uint64_t size = 0;
  bool isDirectory = false;
  int64_t accessedUnixSeconds = 0;
};

/** Describes a regular file or a directory; nothing for anything else. */
std::optional<FileInfo> Stat(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

/** The files and directories in `directory`, sorted by name; none when it cannot be read. */
std::vector<FileInfo> ListDirectory(const std::string& directory);

inline constexpr size_t kDefaultReadLimit = size_t{256} << 20;

/** The whole of a regular file. Nothing for a device or a pipe, or when it has more than `limit` bytes. */
std::optional<std::string> ReadFile(const std::string& path, size_t limit = kDefaultReadLimit);

/** Replaces a file in one step: whatever happens, it holds either the old content or the new. A file that
 *  the user may not write is not replaced. New files are readable by the user alone. */
bool WriteFile(const std::string& path, std::string_view content);

/** Copies a regular file; the target appears whole or not at all. */
bool CopyFile(const std::string& from, const std::string& to);
bool RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);

/** Makes a directory and its parents. True when it exists afterwards. */
bool MakeDirectories(const std::string& directory);
bool RemoveTree(const std::string& directory);

/** A file that grows at its end, unbuffered: a log. */
class OutputFile {
 public:
  enum class Mode { kAppend, kTruncate };

  bool Open(const std::string& path, Mode mode);
  void Close() { fd_.Close(); }
  bool IsOpen() const { return static_cast<bool>(fd_); }
  bool Write(std::string_view bytes);
  uint64_t Size() const;

 private:
  Descriptor fd_;
};

/** A new directory that only this user can enter, removed with all that it holds. */
class TemporaryDirectory {
 public:
  /** Inside `parent`, or inside the system's temporary directory. */
  explicit TemporaryDirectory(const std::string& parent = {});
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  /** Whether it could be made. If not, path() names a place where nothing can be written. */
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ok_;
};

/** Creates an empty file, `prefix` + six random characters + `suffix`, and returns its path. */
std::optional<std::string> MakeUniqueFile(const std::string& directory, std::string_view prefix,
                                          std::string_view suffix = {});

}  // namespace korvo::os
