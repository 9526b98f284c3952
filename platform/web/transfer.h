#pragma once

#include <string>

#include "platform/web/download.h"

namespace korvo::web {

/** Fetches an http, https or ftp URL into the given file, and blocks until that is done. After a failure the
 *  file may hold a part of the document. */
DownloadResult TransferToFile(const std::string& url, const std::string& file,
                              const DownloadOptions& options);

struct ProbeResult {
  bool answered = false;   ///< whether the server said anything, be it a refusal
  std::uint64_t size = 0;  ///< 0 unless the document is there and its size was told
};

/** Asks about a document without fetching it, and blocks until that is done. */
ProbeResult Probe(const std::string& url, const DownloadOptions& options);

}  // namespace korvo::web
