/*
 * Declares what a connection keeps between calls: input not yet used, output not yet sent, and a
 * member or a fetch, if it has come to either. The owner passes the current time to Read() and
 * Write() and can drop the object once IsOver() is true.
 */
#pragma once

#include "server/gateway/file_fetch.h"
#include "server/gateway/tunnel.h"

namespace korvo::server {

/** One TCP connection. Its first byte tells a member's frames from an HTTP request. */
class Connection {
 public:
  struct Services {
    // Held by reference, so all of these must outlive the connection.
    Switchboard& switchboard;
    Tunnel& tunnel;
    const Community& community;
    const Script& script;
    const std::string& root;
  };

  Connection(os::Socket socket, const Services& services, Ticks now);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  os::Watch watch() const { return {socket_.fd(), sent_ < out_.size()}; }
  bool IsOver() const { return !socket_.IsOpen(); }

  void Read(Ticks now);
  void Write(Ticks now);
  void OnFileChunk(Address sender, BytesView packet, Ticks now);

 private:
  void TakeFrames();
  void OnFrame(const Frame& frame);
  void TakeRequest(Ticks now);
  void StartFetch(const HttpRequest& request, Ticks now);
  void Respond(const HttpResponse& response);

  os::Socket socket_;
  Services services_;
  Bytes in_;
  Bytes out_;
  std::size_t sent_ = 0;
  Ticks lastActive_;

  // Belongs to the switchboard, from Attach() until the destructor calls Detach().
  ProxiedMember* member_ = nullptr;
  std::optional<FileFetch> fetch_;
  bool wantsBody_ = true;
  bool responded_ = false;
};

}  // namespace korvo::server
