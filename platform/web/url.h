#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvo::web {

/** The scheme in lower case, without its colon; empty for a path. */
std::string SchemeOf(std::string_view url);

/** The file that a path or a "file:" URL names, with the URL's escapes decoded; nothing for any other URL. */
std::optional<std::string> LocalPathOf(std::string_view url);

/** The "file:///" URL of an absolute path. */
std::string FileUrlOf(std::string_view path);

}  // namespace korvo::web
