#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Downloads into a cache that is private to this process. Everything here may be called on any thread.

namespace korvo::web {

enum class Schemes {
  kAny,      ///< http, https, ftp, "file:" URLs and plain paths
  kWebOnly,  ///< http and https, also after a redirect
};

struct DownloadOptions {
  Schemes schemes = Schemes::kAny;
  /** Called on the downloading thread, at least every 50 ms even while nothing arrives, with the bytes
   * received and expected (0 while unknown). Returning false aborts the download. */
  std::function<bool(std::uint64_t received, std::uint64_t expected)> progress = nullptr;
  /** The download fails when nothing has arrived for this long. */
  int stallTimeoutMs = 30'000;
  /** A larger document fails, so that an endless one cannot fill the disk. */
  std::uint64_t maxBytes = std::uint64_t{512} << 20;
};

struct DownloadResult {
  std::string file;      ///< the cached copy; empty after a failure
  std::string finalUrl;  ///< where the redirects ended
  std::string error;     ///< why it failed, in a few words

  bool ok() const { return !file.empty(); }
};

/** Copies a URL or a local path into the cache, and blocks until that is done.
 *
 *  Every call makes a file of its own, with the URL's extension, which the caller may delete; what is left
 * goes when the process ends. An HTTP error or a cut-off answer is a failure and leaves no file. A remote URL
 * never redirects to a local file, and a host under ".invalid" fails at once. */
DownloadResult DownloadToCache(const std::string& url, const DownloadOptions& options = {});

struct CacheEntry {
  std::string url;  ///< as it was given to `DownloadToCache`
  std::string file;
};

/** The downloads whose files are still in the cache, oldest first. */
std::vector<CacheEntry> CacheEntries();

}  // namespace korvo::web
