#pragma once

#include <gmock/gmock.h>

#include <map>

#include "server/community/community.h"
#include "tests/server/hex.h"

namespace korvo::test {

using server::Address;
using server::Bytes;
using Packets = std::vector<Bytes>;

inline constexpr Address kServer{0x0a000001, 2000};
inline constexpr Address kSecondPort{0x0a000001, 2001};
inline constexpr Address kBotsPort{0x0a000001, 2002};
inline constexpr Address kAda{0x0a000002, 0x1068};
inline constexpr Address kBo{0x0a000003, 0x1069};
inline constexpr Address kCy{0x0a000004, 0x106a};

/** Matches exactly these packets. "E:" stands for the head of an envelope. */
inline auto Are(std::initializer_list<std::string_view> notations) {
  Packets packets;
  for (const std::string_view notation : notations) {
    packets.push_back(notation.starts_with("E:") ? "E:" + Hex(notation.substr(2)) : Hex(notation));
  }
  return testing::ElementsAreArray(packets);
}

/** The community without sockets, spoken to in literal bytes. */
class CommunityTest : public testing::Test, public server::Outlet {
 protected:
  struct Member {
    Address address;
    server::Id session = 0;
    server::Id avatar = 0;
    server::Id publicGroup = 0;
  };

  CommunityTest() { Offer({}); }

  void Offer(server::Catalog catalog) {
    community.emplace(std::move(catalog), script, *this,
                      server::Ports{kServer.port, kSecondPort.port, kBotsPort.port});
  }

  void Send(const server::Path& path, server::BytesView packet) override {
    sent[path.member].emplace_back(packet);
    lastSender[path.member] = path.server;
  }

  /** What a member has been sent since it last looked. It acknowledges every envelope. */
  Packets Received(Address member);
  /** Sends a packet and returns what the sender has received since it last looked. */
  Packets Ask(Address member, std::string_view notation, Address to = kServer) {
    return AskWith(member, Hex(notation), to);
  }
  Packets AskWith(Address member, const Bytes& packet, Address to = kServer);
  void Pass(os::Ticks time) { community->Advance(now += time); }

  /** Logs in, enters the place and its public chat, and discards what everybody was sent. In an empty
   *  community the first to come has session 1, scene 2, public chat 3 and avatar 4; the next, session 5
   *  and avatar 6. */
  Member Arrive(Address address, const std::string& name, const std::string& place = "w.vtx Plaza",
                const std::string& password = {});
  void Say(const Member& member, const std::string& text);
  /** The public chat that a member has been sent, as "sender's avatar id:text". */
  std::vector<std::string> Heard(const Member& member);

  server::Script script;
  std::optional<server::Community> community;
  std::map<Address, Packets> sent;
  std::map<Address, Address> lastSender;
  os::Ticks now = 1'000;
  uint16_t sequence = 0x7000;
};

inline std::string Command(char code, const std::string& payload) {
  return std::string{'\x01', code} + payload + '\x01';
}

}  // namespace korvo::test
