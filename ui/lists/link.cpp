/*
 * Splits a link's text at its first blank, and checks the scheme of the page that results.
 */
#include "ui/lists/link.h"

#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo {

Link Link::Parse(std::string_view text) {
  const std::size_t blank = text.find(' ');
  // Without a blank the target stays empty.
  if (blank == std::string_view::npos) return {std::string(text), {}};
  return {std::string(Trim(text.substr(0, blank))), std::string(Trim(text.substr(blank)))};
}

bool Link::IsSafeHomePage() const {
  const std::string scheme = web::SchemeOf(url);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace korvo
