#pragma once

#include <deque>
#include <map>
#include <memory>

#include "server/community/community.h"
#include "server/gateway/udp_port.h"
#include "server/wire/frame.h"

namespace korvo::server {

/** A member who reaches the server by TCP or through the tunnel. Others reach it at a UDP port of its own. */
struct ProxiedMember {
  UdpPort port;
  Address address;
  bool usesPlugin = false;
  /** What the member calls the server: where it sent its login. */
  std::optional<Address> server;
  /** Encoded frames that wait to be fetched. */
  std::deque<Bytes> frames;
  /** A tunnelled client takes its envelopes for delivered once they are handed over, and never resends them.
   */
  bool tunnelled = false;
  /** They resend in its place, one for each UDP member that it has written to. */
  std::map<Address, Courier> couriers;
};

/** Carries datagrams between the server and its members, and among the members whose proxy it is. */
class Switchboard : public Outlet {
 public:
  /** The server behind the switchboard. */
  class Exchange {
   public:
    virtual ~Exchange() = default;
    virtual void Receive(const Path& path, BytesView packet) = 0;
    virtual bool IsMember(Address address) const = 0;
    virtual void Disconnect(Address member) = 0;
  };

  Switchboard(Exchange& exchange, const Script& script) : exchange_(exchange), script_(script) {}

  /** Binds the main port at `address`, and the others beside it. */
  os::SocketError Open(Address address);
  os::SocketError OpenVersionPort(Address address) { return version_.Open(address); }
  Ports ports() const { return {main_.port(), second_.port(), bots_.port()}; }

  /** `host` is the address of this machine that the member connected to. Null when there is no port left. */
  ProxiedMember* Attach(std::uint32_t host, bool usesPlugin);
  /** Ends the member's session, and the member. */
  void Detach(ProxiedMember& member);
  void Route(ProxiedMember& sender, const Frame& frame);

  void AddWatches(std::vector<os::Watch>& watches) const;
  /** Reads the sockets that are ready among those that AddWatches has just added. */
  void Read(std::span<const os::Watch> watches);

  /** Resends what is due on behalf of tunnelled members. */
  void Advance(Ticks now);

  void Send(const Path& path, BytesView packet) override;

 private:
  bool IsServer(const ProxiedMember& member, Address address) const;
  bool IsEncoded(const ProxiedMember& member) const { return member.usesPlugin && script_.encoding.encode; }
  void SendToUdpMember(ProxiedMember& sender, Address to, BytesView packet);
  static void TakeFromUdpMember(ProxiedMember& receiver, Address from, BytesView packet);
  static void Queue(ProxiedMember& member, Address from, BytesView packet);

  Exchange& exchange_;
  const Script& script_;
  UdpPort main_;
  UdpPort second_;
  UdpPort bots_;
  UdpPort version_;
  const std::array<UdpPort*, 4> ownPorts_{&main_, &second_, &bots_, &version_};
  std::map<Address, ProxiedMember> proxied_;
};

}  // namespace korvo::server
