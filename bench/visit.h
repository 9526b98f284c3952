#pragma once

#include <string>
#include <vector>

#include "bench/virtual_display.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program.h"
#include "tests/support/net/server_program.h"

namespace korvo::bench {

/** A server for the site, a display, and the home of a member who has a name already. */
class Visit {
 public:
  explicit Visit(const std::string& site = os::DataDirectory() + "demo");

  /** Why it cannot be used; empty once it can. */
  std::string Unready() const;
  int port() const { return server_.port(); }

  os::Process Start(const std::vector<std::string>& command) const;
  std::vector<std::string> Client(const std::string& world) const;

  /** From the program's start until it has painted a window, anywhere. */
  double SecondsToWindow(const std::vector<std::string>& command) const;

  /** Whether the white of the chat has replaced the loading picture, which takes the login. */
  bool ShowsChat() const;
  /** Whether the public chat's log has begun. */
  bool HasLogged() const;
  /** Waits until the chat shows. Empty if it has and the log has begun, or else why not. */
  std::string LogsIn(os::Process& client) const;

  /** How a program that should still be running has ended, with the last line that it wrote. */
  std::string Ended(os::Process& program) const;

  /** An empty view is all of one colour. */
  bool ShowsWorld() const;
  const VirtualDisplay& display() const { return display_; }

 private:
  VirtualDisplay display_;
  test::ServerProgram server_;
  os::TemporaryDirectory home_;
  os::TemporaryDirectory temporary_;  // the programs are killed, and leave their own behind
};

}  // namespace korvo::bench
