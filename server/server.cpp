/*
 * Runs the whole server on the caller's thread, one Poll at a time. Datagrams come through the
 * switchboard to Receive and on to the community, while each TCP client has a Connection that
 * works with the same switchboard, tunnel, community and script. Open must succeed before the
 * first Poll, since it creates the community that both paths use.
 */
#include "server/server.h"

#include <list>

#include "server/gateway/connection.h"

namespace korvo::server {
namespace {

// A free TCP port may be taken for UDP.
constexpr int kFreePortAttempts = 50;

// Serves as the switchboard's Exchange by private inheritance, so outside code sees a Server
// alone.
class SocketServer final : public Server, Switchboard::Exchange {
 public:
  explicit SocketServer(std::string root) : root_(std::move(root)) {}
  // A connection that closes calls back into this object.
  ~SocketServer() override { connections_.clear(); }

  bool Open(Options& options, std::string& error);

  Address address() const override { return listener_.LocalAddress(); }
  Script& script() override { return script_; }
  Community& community() override { return *community_; }
  bool Poll(int wait) override;

 private:
  os::SocketError Bind(Address address);
  void Accept(Ticks now);

  void Receive(const Path& path, BytesView packet) override;
  bool IsMember(Address address) const override { return community_->HasSessionAt(address); }
  void Disconnect(Address member) override { community_->Disconnect(member); }

  const std::string root_;
  Script script_;
  Switchboard switchboard_{*this, script_};
  // Empty until Open has bound the ports, which its constructor needs.
  std::optional<Community> community_;
  Tunnel tunnel_{switchboard_};
  os::Socket listener_;
  std::list<Connection> connections_;
};

// TCP is bound first and UDP then asks for the address it got, so port 0 ends as one number for
// both: if TCP is given 50123, the main UDP port is 50123 too.
os::SocketError SocketServer::Bind(Address address) {
  listener_ = os::Socket::Tcp();
  const os::SocketError error = listener_.Listen(address);
  return error != os::SocketError::kNone ? error : switchboard_.Open(listener_.LocalAddress());
}

bool SocketServer::Open(Options& options, std::string& error) {
  const auto failed = [&](os::SocketError result, Address address) {
    if (result != os::SocketError::kNone) {
      error = "cannot listen on " + os::AddressText(address) + ": " + os::Describe(result);
    }
    return result != os::SocketError::kNone;
  };
  os::SocketError result = Bind(options.address);
  // Port 0 gets up to 50 attempts in all, and a port that the user named gets one. After a success
  // or another error the remaining turns do nothing.
  for (int attempt = 1; attempt < kFreePortAttempts && options.address.port == 0; ++attempt) {
    if (result == os::SocketError::kAddressInUse) result = Bind(options.address);
  }
  if (failed(result, options.address)) return false;
  if (const auto& version = options.versionAddress;
      version && failed(switchboard_.OpenVersionPort(*version), *version)) {
    return false;
  }
  community_.emplace(std::move(options.catalog), script_, switchboard_, switchboard_.ports());
  return true;
}

bool SocketServer::Poll(int wait) {
  // The order matters below: with three connections, the listener is at 0, they are at 1 to 3, and
  // the datagram sockets start at 4.
  std::vector<os::Watch> watches{{listener_.fd()}};
  for (const Connection& connection : connections_) watches.push_back(connection.watch());
  const std::size_t firstDatagramWatch = watches.size();
  switchboard_.AddWatches(watches);
  const bool busy = os::WaitFor(watches, wait) > 0;

  const Ticks now = os::NowTicks();
  switchboard_.Read(std::span(watches).subspan(firstDatagramWatch));
  auto watch = watches.begin() + 1;
  for (Connection& connection : connections_) {
    if ((watch++)->ready) connection.Read(now);
  }
  // Accepting waits until the loop above is done, because a new connection has no watch, and the
  // loop would pair it with a datagram socket's.
  if (watches.front().ready) Accept(now);

  connections_.remove_if([](const Connection& connection) { return connection.IsOver(); });
  tunnel_.CloseIdleSince(now - script_.sessionTimeout);
  community_->Advance(now);
  switchboard_.Advance(now);
  // Writing comes last, so that what this turn has produced can leave in the same turn.
  for (Connection& connection : connections_) connection.Write(now);
  return busy;
}

void SocketServer::Accept(Ticks now) {
  const Connection::Services services{switchboard_, tunnel_, *community_, script_, root_};
  for (os::Socket socket = listener_.Accept(); socket.IsOpen(); socket = listener_.Accept()) {
    // Read at once, as its request may be here already and this turn has no watch for it.
    connections_.emplace_back(std::move(socket), services, now).Read(now);
  }
}

void SocketServer::Receive(const Path& path, BytesView packet) {
  const Ticks now = os::NowTicks();
  // An empty packet reads as type 0. A file chunk is shown to every connection and still goes to
  // the community.
  if (Reader(packet).u8() == kFileChunk) {
    for (Connection& connection : connections_) connection.OnFileChunk(path.member, packet, now);
  }
  community_->Receive(path, packet, now);
}

}  // namespace

std::unique_ptr<Server> Server::Start(Options options, std::string& error) {
  auto server = std::make_unique<SocketServer>(options.root);
  return server->Open(options, error) ? std::move(server) : nullptr;
}

}  // namespace korvo::server
