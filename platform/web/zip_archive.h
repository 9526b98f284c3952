#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo::web {

struct ZipEntry {
  std::string name;  ///< as the archive has it: check it before using it as a path
  std::string content;
};

/** The stored and deflated entries of a ZIP archive. Nothing if any is damaged or packed another way, or if
 *  together they have more than `limit` bytes. */
std::optional<std::vector<ZipEntry>> ReadZip(std::string_view archive, size_t limit);

}  // namespace korvo::web
