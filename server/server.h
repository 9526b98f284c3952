#pragma once

#include <memory>

#include "server/community/community.h"

namespace korvo::server {

inline constexpr std::uint16_t kDefaultPort = 2000;

struct Options {
  /** For UDP and TCP alike. Port 0 picks a free one. */
  Address address{os::kLoopbackHost, 0};
  /** The directory whose files are served over HTTP; empty for none. */
  std::string root = {};
  Catalog catalog = {};
  /** Where to play the version server as well. Clients ask at kVersionServerPort. */
  std::optional<Address> versionAddress = {};
};

/** The stand-in community server. It has no thread: it works inside Poll, by the one clock. */
class Server {
 public:
  /** Null, with the reason in `error`, when a port cannot be had. */
  static std::unique_ptr<Server> Start(Options options, std::string& error);
  virtual ~Server() = default;

  virtual Address address() const = 0;
  virtual Script& script() = 0;
  virtual Community& community() = 0;

  /** Handles what has arrived and what is due, after waiting up to that many real milliseconds for the
   *  former. Returns whether anything had arrived. */
  virtual bool Poll(int wait = 0) = 0;
};

}  // namespace korvo::server
