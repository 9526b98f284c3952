#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvo {

/** Writes a new file in our private temporary directory and returns its path. The caller removes it. */
std::optional<std::string> WriteTempFile(std::string_view content, std::string_view extension = {});

/** Has `RemoveTempFiles` remove this one. */
void RemoveAtShutDown(std::string path);
bool IsRemovedAtShutDown(const std::string& path);
void RemoveTempFiles();

}  // namespace korvo
