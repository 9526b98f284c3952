#pragma once

#include <string>

#include "platform/os/files.h"
#include "platform/os/process.h"

namespace korvo::test {

/** The real korvo-server program on a free loopback port, running in real time. A test program that uses it
 *  names korvo-server under DEPENDS. */
class ServerProgram {
 public:
  /** Returns once it listens. `root` is the directory to serve, if any. */
  explicit ServerProgram(const std::string& root = {});

  /** 0 if it did not start. */
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  os::Process& process() { return process_; }

 private:
  os::TemporaryDirectory directory_;
  std::string output_ = directory_.path() + "output";
  os::Process process_;
  int port_ = 0;
};

}  // namespace korvo::test
