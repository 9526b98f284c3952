// The dispatcher, and the packets that carry other packets.
#include "netlib/transport/rcvpack.h"

#include <array>

#include "netlib/transport/chnversion.h"

namespace korvo {
namespace {

using Parser = void (*)(const rcvpackMessage&);

enum ParserRule : uint8_t {
  kServerOnly = 1,  // or any host could redirect a scene's chat, or end the session
  // Refused inside a PKT_RELIABLE envelope. PKT_RELIABLE carries this rule itself, so envelopes do
  // not nest.
  kBareOnly = 2,
  // May arrive inside PKT_RELAY, which lacks this rule itself, so a relay within a relay is
  // dropped.
  kRelayable = 4,
  kReplayed = 8,  // our own is shown only once it has been acknowledged
};

struct ParserRow {
  chnPacketType type{};
  Parser parse = nullptr;
  uint8_t rules = 0;
};

// A type that members may send directly has no kServerOnly here, so the sender test in Accepts
// lets any host through for it. PKT_RELAY is replayed so that our own chat inside it is unpacked
// again by rcvpackOnRelay.
constexpr ParserRow kParsers[] = {
    {PKT_OPEN_SCENE_REPLY, rcvpackOnOpenSceneReply, kServerOnly | kBareOnly},
    {PKT_PEER_102, rcvpackOnPeer102},
    {PKT_NEIGHBOURS, rcvpackOnNeighbours, kServerOnly | kBareOnly},
    {PKT_ERROR, rcvpackOnError, kServerOnly | kBareOnly},
    {PKT_REDIRECT, rcvpackOnRedirect, kServerOnly},
    {PKT_PEER_DATA_102, rcvpackOnPeerData102, kReplayed},
    {PKT_RELIABLE, rcvpackOnReliable, kBareOnly},
    {PKT_ACK, rcvpackOnAck, kBareOnly},
    {PKT_CLOSE, rcvpackOnClose, kServerOnly | kBareOnly},
    {PKT_GROUP_START_REPLY, rcvpackOnGroupStartReply, kServerOnly},
    {PKT_GROUP_DATA, rcvpackOnGroupData, kRelayable | kReplayed},
    {PKT_OPEN_SESSION_REPLY, rcvpackOnOpenSessionReply, kServerOnly | kBareOnly},
    {PKT_ATTRIBUTES, rcvpackOnAttributes, kServerOnly},
    {PKT_ATTRIBUTES_ACK, rcvpackOnAttributesAck, kServerOnly | kBareOnly},
    {PKT_STATE, rcvpackOnState, kServerOnly},
    {PKT_STATE_ACK, rcvpackOnStateAck, kServerOnly},
    {PKT_GROUP_INFO, rcvpackOnGroupInfo, kServerOnly},
    {PKT_GROUP_INFO_ACK, rcvpackOnGroupInfoAck, kServerOnly},
    {PKT_PEER_SIGNAL, rcvpackOnPeerSignal, kRelayable},
    {PKT_PEER_DATA, rcvpackOnPeerData, kRelayable | kReplayed},
    {PKT_AVATAR_INFO, rcvpackOnAvatarInfo, kServerOnly},
    {PKT_AUTH_URL_REPLY, rcvpackOnAuthUrlReply, kServerOnly},
    {PKT_GROUP_DATA_ALT, rcvpackOnGroupData, kServerOnly},
    {PKT_GROUP_MEMBERS, rcvpackOnGroupMembers, kServerOnly},
    {PKT_RELAY, rcvpackOnRelay, kServerOnly | kReplayed},
    {PKT_GROUP_NEW, rcvpackOnGroupNew, kServerOnly},
    {PKT_GROUP_GONE, rcvpackOnGroupGone, kServerOnly},
    {PKT_HUB_MESSAGE, rcvpackOnHubMessage, kServerOnly},
};

// One row for each value of a type byte, so the lookup needs no range check. A type without a
// parser gets a null `parse` and no rules, and a test for kReplayed or kRelayable therefore also
// proves that there is a parser to call.
constexpr auto kParserByType = [] {
  std::array<ParserRow, UINT8_MAX + 1> table{};
  for (const ParserRow& row : kParsers) table[row.type] = row;
  return table;
}();

const ParserRow& RowOf(std::string_view packet) { return kParserByType[chnpackType(packet)]; }

// The null test must come first, for unlisted types have no kServerOnly rule to stop them. A hub
// message may also come from a version server, which need not be a server of this session.
inline bool Accepts(const ParserRow& row, const chnsessSession& session, os::Address sender) {
  if (row.parse == nullptr) return false;
  return !(row.rules & kServerOnly) || session.IsServer(sender) ||
         (row.type == PKT_HUB_MESSAGE && chnIsVersionServer(sender));
}

bool rcvpackCheckDuplicate(const rcvpackMessage& envelope, uint16_t sequence) {
  return envelope.session.duplicates.IsRepeat(sequence, envelope.sender, envelope.now);
}

}  // namespace

void rcvpackDispatch(chnsessSession& session, std::string_view datagram, os::Address sender, chTick now) {
  const ParserRow& row = RowOf(datagram);
  // The connection is asked second, so it never sees a datagram whose type or sender was refused.
  if (Accepts(row, session, sender) && session.connection->AdmitFromServer(datagram)) {
    row.parse({session, datagram, sender, now});
  }
}

// The connection has acknowledged the envelope already, a repeat too.
void rcvpackOnReliable(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint16_t sequence = in.u16();
  const std::string_view inner = in.skip(1).rest();  // past the hold flag
  const ParserRow& row = RowOf(inner);
  // The inner message must pass the same sender test as a bare one, or an envelope would be a way
  // round kServerOnly.
  if (row.rules & kBareOnly || !Accepts(row, message.session, message.sender)) return;
  // Asked last, so a refused message does not reach the duplicate filter.
  if (!rcvpackCheckDuplicate(message, sequence))
    row.parse({message.session, inner, message.sender, message.now});
}

void rcvpackOnAck(const rcvpackMessage& message) {
  // The envelope leaves the pending list here, so a second acknowledgement finds nothing and our
  // message is not shown twice.
  auto envelope = rcvpackTakePending(message, message.body().u16());
  if (!envelope) return;
  chnsessReleaseHeld(message.session, message.sender, message.now);
  const std::string_view inner = chnpackMessage(envelope->packet);
  const ParserRow& row = RowOf(inner);
  // Accepts is not asked, since the packet is our own and `sender` is merely the one who
  // acknowledged it.
  if (row.rules & kReplayed)
    row.parse({message.session, inner, message.sender, message.now, envelope->context});
  // This comes last because `inner` points into the packet that is moved away here.
  message.session.pending.KeepRoom(std::move(envelope->packet));
}

void rcvpackOnGivenUp(chnsessSession& session, const chnSendRecord& envelope, chTick now) {
  const std::string_view inner = chnpackMessage(envelope.packet);
  const ParserRow& row = RowOf(inner);
  // The destination stands in as the sender, as the acknowledging host does in rcvpackOnAck.
  if (row.rules & kReplayed) row.parse({session, inner, envelope.destination, now, envelope.context, true});
}

void rcvpackOnRelay(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint32_t receiverId = in.skip(kIdSize).u32();
  const std::string_view inner = in.rest();
  const ParserRow& row = RowOf(inner);
  if (!(row.rules & kRelayable) || rcvpackFindScene(message.session, receiverId) == nullptr) return;
  // Our own relayed PKT_PEER_SIGNAL stops here when it is acknowledged, or it would be parsed as
  // if a partner had sent it.
  if (message.replayContext && !(row.rules & kReplayed)) return;
  row.parse({message.session, inner, kRelayMarker, message.now, message.replayContext, message.undelivered});
}

bool rcvpackMessage::MayComeFromMember(const chnsessScene& scene, uint32_t avatarId) const {
  if (avatarId == scene.own.id) return false;
  const auto named = scene.avatars.find(avatarId);
  // A relayed message shows no host of its author, and an unknown avatar has none to compare, so
  // both pass. Our own id has been refused before this.
  if (sender == kRelayMarker || named == scene.avatars.end()) return true;
  // Only the host: a link between may show a member's datagrams to us from another port than to the server.
  const uint32_t knownHost = named->second.address.host;
  return knownHost == 0 || knownHost == sender.host;
}

// The id and the sequence are read from the same reader, so `in`, `id` and `sequence` must stay
// declared in this order.
rcvpackReply::rcvpackReply(const rcvpackMessage& message, size_t minimumSize)
    : session(message.session), now(message.now), in(message.body()), id(in.u32()), sequence(in.u16()) {
  // A reply that is too short leaves its request pending.
  if (message.bytes.size() >= minimumSize) request = rcvpackTakePending(message, sequence);
}

// Needs a request. With a total of 50 in parts of 20, 20 and 10, the request goes back to the
// pending list at 20 and at 40, and stays out at 50.
void rcvpackReply::CountPart(uint32_t count, uint32_t total) {
  request->entriesReceived += count;
  if (request->entriesReceived >= total) return;
  request->delivery = chnDelivery::kAwaitingParts;
  // A copy goes back, so the caller can still use `request` after this.
  session.pending.Insert(chnSendRecord(*request), now);
}

}  // namespace korvo
