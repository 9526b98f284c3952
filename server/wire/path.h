#pragma once

#include "server/wire/codec.h"

namespace korvo::server {

/** The two ends of a datagram. A client takes an answer only from the address that it asked. */
struct Path {
  Address member;
  Address server;
};

/** Where the community's datagrams leave. */
class Outlet {
 public:
  virtual ~Outlet() = default;
  virtual void Send(const Path& path, BytesView packet) = 0;
};

}  // namespace korvo::server
