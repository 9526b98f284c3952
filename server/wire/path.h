#pragma once

#include "server/wire/codec.h"

namespace korvo::server {

/** The two ends of a datagram. A client takes an answer only from the address that it asked. */
struct Path {
  Address member;
  Address server;
  /** The member came by TCP or through the tunnel: `member` is the port of this machine that stands for it,
   * and its host says nothing of where the member is. */
  bool proxied = false;
};

/** Where the community's datagrams leave. */
class Outlet {
 public:
  virtual ~Outlet() = default;
  virtual void Send(const Path& path, BytesView packet) = 0;
};

}  // namespace korvo::server
