/*
 * Writes temporary files and keeps one process-wide list of those that RemoveTempFiles deletes;
 * writing a file does not list it, so that takes a separate call to RemoveAtShutDown.
 */
#include "control/temp_files.h"

#include <algorithm>
#include <vector>

#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/program.h"

namespace korvo {
namespace {

std::vector<std::string> g_tempFiles;

}  // namespace

std::optional<std::string> WriteTempFile(std::string_view content, std::string_view extension) {
  std::optional<std::string> path = os::MakeUniqueFile(os::TempDirectory(), "~mvpro", extension);
  // A file that cannot be written is deleted at once, since the caller gets no path to remove it
  // by.
  if (path && !os::WriteFile(*path, content)) {
    os::RemoveFile(*path);
    path.reset();
  }
  return path;
}

void RemoveAtShutDown(std::string path) { g_tempFiles.push_back(std::move(path)); }

bool IsRemovedAtShutDown(const std::string& path) {
  return std::find(g_tempFiles.begin(), g_tempFiles.end(), path) != g_tempFiles.end();
}

void RemoveTempFiles() {
  for (const std::string& path : g_tempFiles) {
    if (!os::RemoveFile(path)) TraceMessage("Temp File cannot be removed\n");
  }
  g_tempFiles.clear();
}

}  // namespace korvo
