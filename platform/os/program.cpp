#include "platform/os/program.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "platform/os/files.h"
#include "platform/os/process_directory.h"

namespace korvo::os {
namespace {

std::atomic<bool> stopRequested;
std::atomic<int> stopEvent = -1;

void OnStopSignal(int /*signal*/) {
  const int interrupted = errno;
  stopRequested = true;
  eventfd_write(stopEvent, 1);
  errno = interrupted;
}

std::string DirectoryVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? "" : AsDirectory(AbsolutePath(value));
}

}  // namespace

const char* ProgramVersion() { return KORVO_VERSION; }

std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(DirectoryOf({path, static_cast<size_t>(length)})) : "./";
}

std::string DataDirectory() { return AbsolutePath(ProgramDirectory() + "../share/korvo/"); }

std::string HomeDirectory() {
  if (std::string home = DirectoryVariable("KORVO_HOME"); !home.empty()) return home;
  if (const std::string data = DirectoryVariable("XDG_DATA_HOME"); !data.empty()) return data + "korvo/";
  return AbsolutePath(DirectoryVariable("HOME") + ".local/share/korvo/");
}

const std::string& TempDirectory() {
  static const ProcessDirectory directory;
  return directory.path();
}

bool HasTerminal() {
  if (isatty(STDERR_FILENO) != 0) return true;
  const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  close(terminal);
  return true;
}

int CatchStopSignals() {
  if (stopEvent < 0) stopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return stopEvent;
}

bool StopRequested() { return stopRequested; }

}  // namespace korvo::os
