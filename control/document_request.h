#pragma once

#include <optional>
#include <string>

namespace korvo {

struct DocumentRequest {
  std::string url;
  std::string target;
};

/** Chooses the frame for a document that names none. Where the world has an HTML frame, the document is
 *  replaced by a temporary page for that frame, which opens it in a small window of its own. */
DocumentRequest WithDefaultTarget(std::string url, const std::string& configUrl);

/** The address that such a temporary page opens; nothing when `url` is not one of them. */
std::optional<std::string> AddressInOpenerPage(const std::string& url);

}  // namespace korvo
