#pragma once

#include <optional>
#include <string>

namespace korvo::mv3d {

/** Why bytes could not be unzipped. */
enum class ZipProblem { kNone, kTooLarge, kBroken };

/** The bytes, unzipped if they are gzip, with every member of the file one after the other. Nothing when they
 *  are broken, or more than `limit` once unzipped; `problem`, if given, then says which. */
std::optional<std::string> Unzipped(std::string bytes, std::size_t limit, ZipProblem* problem = nullptr);

}  // namespace korvo::mv3d
