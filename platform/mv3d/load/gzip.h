#pragma once

#include <optional>
#include <string>

namespace korvo::mv3d {

/** The bytes, unzipped if they are gzip. Nothing when they are broken, or more than `limit` once unzipped. */
std::optional<std::string> Unzipped(std::string bytes, std::size_t limit);

}  // namespace korvo::mv3d
