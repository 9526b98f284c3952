#pragma once

#include "server/gateway/http.h"
#include "server/gateway/switchboard.h"

namespace korvo::server {

/** The tunnel script: each POST brings a member's frames as lines, and its reply takes those that waited. */
class Tunnel {
 public:
  explicit Tunnel(Switchboard& switchboard) : switchboard_(switchboard) {}

  static bool IsFor(const HttpRequest& request);

  /** `host` is the address of this machine at which the request arrived. */
  HttpResponse Answer(const HttpRequest& request, std::uint32_t host, Ticks now);
  void CloseIdleSince(Ticks time);

 private:
  struct Passage {
    std::uint32_t id;
    ProxiedMember* member;
    Ticks opened;
    Ticks lastAsked = 0;
    /** What tells the last request from any other, and the frames of its reply, which may have been lost. */
    std::string lastRequest = {};
    std::deque<Bytes> lastReply = {};
  };

  Passage* Open(std::uint32_t host, bool usesPlugin, Ticks now);
  static std::string Reply(Passage& passage, Ticks now);

  Switchboard& switchboard_;
  std::map<std::uint32_t, Passage> passages_;
};

}  // namespace korvo::server
