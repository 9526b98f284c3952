#pragma once

#include "platform/os/address.h"
#include "server/gateway/http.h"

namespace korvo::server {

/** Answers a request for a file below `root`. Hidden files and the catalog are not served. In a world file
 *  (.vtx) and a help index (index.txt), "%HOST%" and "%PORT%" become the address at which the server was
 * asked. */
HttpResponse ServeFile(const std::string& root, std::string_view path, os::Address asked);

}  // namespace korvo::server
