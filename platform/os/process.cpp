#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace korvo::os {
namespace {

constexpr int kNotStarted = 127;
constexpr int kSignalledBase = 128;

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> variables = overrides;
  for (char** inherited = environ; *inherited != nullptr; ++inherited) {
    const std::string_view variable = *inherited;
    const std::string_view name = variable.substr(0, variable.find('=') + 1);
    if (std::none_of(overrides.begin(), overrides.end(),
                     [&](const std::string& v) { return v.starts_with(name); })) {
      variables.emplace_back(variable);
    }
  }
  return variables;
}

}  // namespace

Process::Process(const std::vector<std::string>& arguments, const Options& options) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!options.outputFile.empty()) {
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, options.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  }
  if (options.channel) {
    posix_spawn_file_actions_adddup2(&files, *options.channel, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, *options.channel, STDOUT_FILENO);
  }
  const std::vector<std::string> environment = EnvironmentWith(options.environment);
  if (posix_spawnp(&pid_, arguments.front().c_str(), &files, nullptr, Pointers(arguments).data(),
                   Pointers(environment).data()) != 0) {
    pid_ = 0;
    status_ = kNotStarted;
  }
  posix_spawn_file_actions_destroy(&files);
}

Process::~Process() {
  Signal(SIGKILL);
  Wait();
}

void Process::Signal(int signal) {
  if (!Status()) kill(pid_, signal);
}

std::optional<int> Process::Status() {
  if (!status_) Reap(WNOHANG);
  return status_;
}

int Process::Wait() {
  while (!status_) Reap(0);
  return *status_;
}

void Process::Reap(int waitFlags) {
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, waitFlags);
  if (ended == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalledBase + WTERMSIG(status);
  } else if (ended < 0 && errno != EINTR) {
    status_ = kNotStarted;
  }
}

}  // namespace korvo::os
