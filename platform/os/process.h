#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvo::os {

/** Another program, started directly and never through a shell. It is killed if it outlives this object. */
class Process {
 public:
  struct Options {
    std::vector<std::string> environment;  // "NAME=value", on top of ours
    std::string outputFile;                // takes standard output and standard error; empty: ours do
    std::optional<int> channel;            // a socket that becomes standard input and standard output
  };

  /** The first argument is a path, or a name to look for in $PATH. */
  explicit Process(const std::vector<std::string>& arguments, const Options& options = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  void Signal(int signal);

  /** Its exit status once it has ended, as a shell reports it (128 + N for signal N). */
  std::optional<int> Status();
  int Wait();

 private:
  void Reap(int waitFlags);

  int pid_ = 0;
  std::optional<int> status_;
};

}  // namespace korvo::os
