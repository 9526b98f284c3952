#pragma once

#include <string>

#include "platform/web/download.h"

namespace korvo::web {

/** Fetches an http, https or ftp URL into the given file, and blocks until that is done. After a failure the
 *  file may hold a part of the document. */
DownloadResult TransferToFile(const std::string& url, const std::string& file,
                              const DownloadOptions& options);

}  // namespace korvo::web
