/*
 * Plays the members' side of the protocol for the server tests. Requests go directly into the
 * community, whose replies Send has stored per address; Received takes them out and acknowledges
 * the envelopes. Arrive strings three such exchanges together, each using an id from the one
 * before.
 */
#include "tests/server/community_fixture.h"

#include <utility>

namespace korvo::test {

using server::Reader;
using server::Writer;

Packets CommunityTest::Received(Address member) {
  Packets packets;
  // An acknowledgement can release further packets at once, so this repeats until nothing new has
  // come. The exchange empties the list first, because those packets are appended to it during the
  // loop.
  while (!sent[member].empty()) {
    for (const Bytes& packet : std::exchange(sent[member], {})) {
      const bool enveloped = packet.front() == server::kReliable;
      packets.push_back(enveloped ? "E:" + packet.substr(4) : packet);
      // An envelope's head is four bytes, with its sequence in the second and third; the
      // acknowledgement returns those two.
      if (enveloped) community->Receive({member, kServer}, "\x0e" + packet.substr(1, 2), now);
    }
  }
  return packets;
}

Packets CommunityTest::AskWith(Address member, const Bytes& packet, Address to) {
  community->Receive({member, to}, packet, now);
  community->Advance(now);
  return Received(member);
}

CommunityTest::Member CommunityTest::Arrive(Address address, const std::string& name,
                                            const std::string& place, const std::string& password) {
  const auto idIn = [&](const Writer& request, size_t offset) {
    // Throws if there was no reply. The session id follows the kind byte, at offset 1; later ids
    // also come after an echoed id and sequence, at 1 + 4 + 2 = 7.
    return Reader(AskWith(address, request.data()).at(0).substr(offset)).u32();
  };
  Member member{address};
  member.session =
      idIn(Writer().bytes(Hex("13 00000071")).u16(++sequence).text(name).u8(1).text(password), 1);
  Writer open = Writer().u8(1).u32(member.session).u16(++sequence).bytes(Hex("04 11000000"));
  member.avatar = idIn(open.text(place).text(name + '\0').bytes(Hex("02 98b3 06 'a.wrl' 00 00000071")), 7);
  member.publicGroup =
      idIn(Writer().u8(16).u32(member.avatar).u16(++sequence).bytes(Hex("0000001f 06 'Public' 00")), 7);
  // The others were told of the newcomer; without this their next Received would begin with that
  // news.
  for (const auto& [other, packets] : sent) Received(other);
  return member;
}

void CommunityTest::Say(const Member& member, const std::string& text) {
  Writer envelope = Writer().u8(13).u16(++sequence).u8(0).u8(18).u32(member.avatar).u32(member.publicGroup);
  community->Receive({member.address, kServer}, envelope.bytes(text).u8(0).data(), now);
}

std::vector<std::string> CommunityTest::Heard(const Member& member) {
  std::vector<std::string> lines;
  for (const Bytes& packet : Received(member.address)) {
    if (!packet.starts_with("E:\x12")) continue;
    EXPECT_LE(packet.size() + 2, server::kMaxPacket);
    // Skips "E:" and the kind of message.
    Reader in(std::string_view(packet).substr(3));
    const server::Id sender = in.u32();
    EXPECT_EQ(in.u32(), member.publicGroup);
    lines.push_back(std::to_string(sender) + ':' + std::string(server::UpToNul(in.rest())));
  }
  return lines;
}

}  // namespace korvo::test
