#include "server/gateway/switchboard.h"

namespace korvo::server {
namespace {

// Beyond this, frames are lost as datagrams would be; what matters is resent.
constexpr std::size_t kMaxWaitingFrames = 4'096;

}  // namespace

os::SocketError Switchboard::Open(Address address) {
  os::SocketError error = main_.Open(address);
  for (UdpPort* port : {&second_, &bots_}) {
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
  return &proxied_.emplace(address, std::move(member)).first->second;
}

void Switchboard::Detach(ProxiedMember& member) {
  const Address address = member.address;
  exchange_.Disconnect(address);
  proxied_.erase(address);
}

bool Switchboard::IsServer(const ProxiedMember& member, Address address) const {
  if (address == member.server || address.port == kVersionServerPort) return true;
  return address.host == member.server->host &&
         (address.port == second_.port() || address.port == bots_.port());
}

// Only the server and its members can be reached: this is no relay into whatever network it stands in.
void Switchboard::Route(ProxiedMember& sender, const Frame& frame) {
  if (frame.command != Frame::kData || frame.payload.empty()) return;
  if (!sender.server && frame.address.port != kVersionServerPort) sender.server = frame.address;

  if (IsServer(sender, frame.address)) {
    const Path path{sender.address, frame.address};
    if (!IsEncoded(sender)) return exchange_.Receive(path, frame.payload);
    if (Reader(frame.payload).u8() == kPluginData)
      exchange_.Receive(path, script_.encoding.decode(frame.payload));
  } else if (exchange_.IsMember(sender.address) && exchange_.IsMember(frame.address)) {
    if (ProxiedMember* receiver = FindIn(proxied_, frame.address)) {
      return Queue(*receiver, sender.address, frame.payload);
    }
    sender.port.Send({frame.address, sender.address}, frame.payload);
  }
}

void Switchboard::AddWatches(std::vector<os::Watch>& watches) const {
  for (const UdpPort* port : ownPorts_) watches.push_back({port->fd()});
  for (const auto& [address, member] : proxied_) watches.push_back({member.port.fd()});
}

void Switchboard::Read(std::span<const os::Watch> watches) {
  auto watch = watches.begin();
  for (UdpPort* port : ownPorts_) {
    if (!(watch++)->ready) continue;
    port->Drain([&](const Path& path, BytesView packet) {
      if (script_.deafToUdp || proxied_.contains(path.member)) return;
      if (port != &version_ || Reader(packet).u8() == kVersionQuery) exchange_.Receive(path, packet);
    });
  }
  for (auto& entry : proxied_) {
    if (!(watch++)->ready) continue;
    entry.second.port.Drain(
        [&](const Path& path, BytesView packet) { Queue(entry.second, path.member, packet); });
  }
}

void Switchboard::Send(const Path& path, BytesView packet) {
  if (ProxiedMember* member = FindIn(proxied_, path.member)) {
    return Queue(*member, path.server, IsEncoded(*member) ? script_.encoding.encode(packet) : Bytes(packet));
  }
  for (UdpPort* port : ownPorts_) {
    if (port->port() == path.server.port) return port->Send(path, packet);
  }
}

void Switchboard::Queue(ProxiedMember& member, Address from, BytesView packet) {
  Bytes frame = Frame{Frame::kData, from, packet}.Encode();
  if (packet.empty() || !Frame::IsValidSize(frame.size()) || member.frames.size() >= kMaxWaitingFrames)
    return;
  member.frames.push_back(std::move(frame));
}

}  // namespace korvo::server
