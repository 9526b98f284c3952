/*
 * Fetches a URL or copies a local path into a file of its own in one cache for the whole process,
 * and lists the files still there. `DownloadToCache` reserves the file first, fills it by
 * `CopyLocalFile` or `TransferToFile`, and then either records it or removes it. The mutex guards
 * just the list of entries, so several threads can download side by side.
 */
#include "platform/web/download.h"

#include <mutex>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/web/transfer.h"
#include "platform/web/url.h"

namespace korvo::web {
namespace {

// Counts the dot, so at most seven letters or digits may follow it.
constexpr size_t kLongestExtension = 8;
constexpr std::string_view kExtensionCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/** With its dot; empty unless it is a short run of letters and digits, as it becomes part of a file name. */
std::string_view ExtensionOf(std::string_view url) {
  // A query or fragment is cut only where there is a scheme; in a plain path "?" and "#" can
  // belong to the name.
  const std::string_view name =
      os::FileNameOf(SchemeOf(url).empty() ? url : url.substr(0, url.find_first_of("?#")));
  // The last character that is no letter or digit has to be the dot: "a.tar.gz" gives ".gz", while
  // "a.b_c" stops at the underscore and gives nothing.
  const size_t dot = name.find_last_not_of(kExtensionCharacters);
  const bool found =
      dot != std::string_view::npos && name[dot] == '.' && name.size() - dot <= kLongestExtension;
  return found ? name.substr(dot) : "";
}

class Cache {
 public:
  std::optional<std::string> NewFile(std::string_view url) const {
    os::MakeDirectories(directory_);
    return os::MakeUniqueFile(directory_, "", ExtensionOf(url));
  }

  void Add(CacheEntry entry) {
    const std::lock_guard lock(mutex_);
    ForgetDeleted();
    entries_.push_back(std::move(entry));
  }

  std::vector<CacheEntry> Entries() {
    const std::lock_guard lock(mutex_);
    ForgetDeleted();
    return entries_;
  }

 private:
  // The caller must hold `mutex_`.
  void ForgetDeleted() {
    std::erase_if(entries_, [](const CacheEntry& entry) { return !os::FileExists(entry.file); });
  }

  const std::string directory_ = os::TempDirectory() + "cache/";
  std::mutex mutex_;
  std::vector<CacheEntry> entries_;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

DownloadResult CopyLocalFile(const std::string& url, const std::string& path, const std::string& file,
                             const DownloadOptions& options) {
  const std::optional<std::string> content = os::ReadFile(path, options.maxBytes);
  if (!content) return {.error = "cannot read " + path};
  // The content is already in memory, so progress is told once, as complete; an abort here still
  // comes before anything is written.
  if (options.progress && !options.progress(content->size(), content->size())) return {.error = "aborted"};
  os::OutputFile output;
  if (!output.Open(file, os::OutputFile::Mode::kTruncate) || !output.Write(*content)) {
    return {.error = "cannot write " + file};
  }
  return {.file = file, .finalUrl = url};
}

}  // namespace

DownloadResult DownloadToCache(const std::string& url, const DownloadOptions& options) {
  const std::optional<std::string> path = LocalPathOf(url);
  if (path && options.schemes == Schemes::kWebOnly) return {.error = "not a web address"};
  const std::optional<std::string> file = TheCache().NewFile(url);
  if (!file) return {.error = "cannot write to the cache"};

  DownloadResult result =
      path ? CopyLocalFile(url, *path, *file, options) : TransferToFile(url, *file, options);
  if (result.ok()) {
    TheCache().Add({url, *file});
  } else {
    os::RemoveFile(*file);
  }
  return result;
}

std::vector<CacheEntry> CacheEntries() { return TheCache().Entries(); }

}  // namespace korvo::web
