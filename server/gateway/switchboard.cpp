/*
 * Carries packets between the exchange, proxied members and members on plain UDP. Each proxied
 * member has a UDP port of its own, whose address stands for it towards the others. Route() takes
 * what such a member sends, Read() what arrives at the ports, and Send() what the exchange and the
 * couriers send. Packets for a proxied member wait in its queue of frames until its connection
 * collects them. Read() walks the ports in the order in which AddWatches() listed them, so no
 * member may be attached or detached between the two.
 */
#include "server/gateway/switchboard.h"

namespace korvo::server {
namespace {

// Beyond this, frames are lost as datagrams would be; what matters is resent.
constexpr std::size_t kMaxWaitingFrames = 4'096;

}  // namespace

os::SocketError Switchboard::Open(Address address) {
  os::SocketError error = main_.Open(address);
  for (UdpPort* port : {&second_, &bots_}) {
    // Port 0 lets the system choose a number, so these ports are known only once they are open.
    // After a failure the remaining ones are left alone.
    if (error == os::SocketError::kNone) error = port->Open({address.host, 0});
  }
  return error;
}

ProxiedMember* Switchboard::Attach(std::uint32_t host, bool usesPlugin) {
  ProxiedMember member;
  if (member.port.Open({host, 0}) != os::SocketError::kNone) return nullptr;
  const Address address{host, member.port.port()};
  member.address = address;
  member.usesPlugin = usesPlugin;
  // The caller keeps this pointer until Detach(), so proxied_ must not move its entries.
  return &proxied_.emplace(address, std::move(member)).first->second;
}

void Switchboard::Detach(ProxiedMember& member) {
  // Copied, because erasing the entry destroys the member that holds the address. The exchange is
  // told first, while the member can still be found.
  const Address address = member.address;
  exchange_.Disconnect(address);
  proxied_.erase(address);
}

bool Switchboard::IsServer(const ProxiedMember& member, Address address) const {
  // The version port counts on whatever host the member names; the second and the bots' port only
  // on the host of its server, once that is set.
  if (address == member.server || address.port == kVersionServerPort) return true;
  return member.server && address.host == member.server->host &&
         (address.port == second_.port() || address.port == bots_.port());
}

// Only the server and its members can be reached: this is no relay into whatever network it stands in.
void Switchboard::Route(ProxiedMember& sender, const Frame& frame) {
  if (frame.command != Frame::kData || frame.payload.empty()) return;
  // Only a login settles it: after a restart, a tunnel's first packet may well be meant for another member.
  const bool loggedIn = exchange_.IsMember(sender.address);
  // Must come before IsServer(): the address that a member writes to before its login becomes its
  // server, so the login itself passes the test below. A version query leaves it unchanged.
  if (!loggedIn && frame.address.port != kVersionServerPort) sender.server = frame.address;

  if (IsServer(sender, frame.address)) {
    const Path path{sender.address, frame.address, true};
    if (!IsEncoded(sender)) return exchange_.Receive(path, frame.payload);
    // From a member that uses the encoding, a packet for the server that does not begin with
    // kPluginData is dropped.
    if (Reader(frame.payload).u8() == kPluginData)
      exchange_.Receive(path, script_.encoding.decode(frame.payload));
  } else if (loggedIn && exchange_.IsMember(frame.address)) {
    // Between two proxied members a packet goes straight into the queue, without passing through a
    // UDP port.
    if (ProxiedMember* receiver = FindIn(proxied_, frame.address)) {
      return Queue(*receiver, sender.address, frame.payload);
    }
    SendToUdpMember(sender, frame.address, frame.payload);
  }
}

void Switchboard::SendToUdpMember(ProxiedMember& sender, Address to, BytesView packet) {
  const Path path{to, sender.address};
  Reader in(packet);
  const bool isEnvelope = in.u8() == kReliable;
  const std::uint16_t sequence = in.u16();
  in.u8();  // the hold flag
  // Only a complete envelope from a tunnelled sender needs a courier; the rest goes out at once
  // from the sender's own port.
  if (!sender.tunnelled || !isEnvelope || !in.ok()) return sender.port.Send(path, packet);

  // In turn, because the client has let go of all the pieces of a message at once.
  Courier& courier = sender.couriers.try_emplace(to, *this, sequence).first->second;
  if (courier.IsSwamped()) return;
  // Only what follows the envelope's header is posted. Its sequence number matters just for the
  // first envelope to a receiver, when the courier is created.
  courier.Post(path, Share(Writer().bytes(in.rest())), Courier::Order::kInTurn, os::NowTicks());
}

void Switchboard::TakeFromUdpMember(ProxiedMember& receiver, Address from, BytesView packet) {
  Reader in(packet);
  // An acknowledgement goes to the courier for that address, if there is one, and no further;
  // without a courier it is passed to the client like other packets.
  Courier* courier = in.u8() == kAck ? FindIn(receiver.couriers, from) : nullptr;
  courier ? courier->Acknowledge(in.u16(), os::NowTicks()) : Queue(receiver, from, packet);
}

void Switchboard::Advance(Ticks now) {
  for (auto& [address, member] : proxied_) {
    // Done before resending, so that nothing more goes to an address whose member has left.
    std::erase_if(member.couriers, [this](const auto& entry) { return !exchange_.IsMember(entry.first); });
    for (auto& [to, courier] : member.couriers) courier.ResendDue(now);
  }
}

void Switchboard::AddWatches(std::vector<os::Watch>& watches) const {
  for (const UdpPort* port : ownPorts_) watches.push_back({port->fd()});
  for (const auto& [address, member] : proxied_) watches.push_back({member.port.fd()});
}

void Switchboard::Read(std::span<const os::Watch> watches) {
  auto watch = watches.begin();
  for (UdpPort* port : ownPorts_) {
    // The iterator moves on even if the port is not ready, or the next port would be judged by the
    // wrong entry.
    if (!(watch++)->ready) continue;
    port->Drain([&](const Path& path, BytesView packet) {
      // Proxied members speak to the server through their connections, so packets from their ports
      // are ignored here.
      if (script_.deafToUdp || proxied_.contains(path.member)) return;
      if (port != &version_ || Reader(packet).u8() == kVersionQuery) exchange_.Receive(path, packet);
    });
  }
  for (auto& entry : proxied_) {
    if (!(watch++)->ready) continue;
    entry.second.port.Drain(
        [&](const Path& path, BytesView packet) { TakeFromUdpMember(entry.second, path.member, packet); });
  }
}

void Switchboard::Send(const Path& path, BytesView packet) {
  // A proxied receiver comes first, then one of the server's own ports. The last case sends from a
  // proxied member's port, which is how couriers reach UDP members. If nothing matches, the packet
  // is dropped.
  if (ProxiedMember* member = FindIn(proxied_, path.member)) {
    return Queue(*member, path.server, IsEncoded(*member) ? script_.encoding.encode(packet) : Bytes(packet));
  }
  for (UdpPort* port : ownPorts_) {
    if (port->port() == path.server.port) return port->Send(path, packet);
  }
  if (ProxiedMember* sender = FindIn(proxied_, path.server)) sender->port.Send(path, packet);
}

void Switchboard::Queue(ProxiedMember& member, Address from, BytesView packet) {
  // Encoded before the tests because the limit applies to the whole frame. When the queue is full,
  // the new frame is lost and the waiting ones stay.
  Bytes frame = Frame{Frame::kData, from, packet}.Encode();
  if (packet.empty() || !Frame::IsValidSize(frame.size()) || member.frames.size() >= kMaxWaitingFrames)
    return;
  member.frames.push_back(std::move(frame));
}

}  // namespace korvo::server
