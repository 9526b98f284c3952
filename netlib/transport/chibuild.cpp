// Requests, envelopes, and the packets of sessions, scenes and avatars.
#include "netlib/transport/chibuild.h"

#include <array>

#include "netlib/transport/chnversion.h"

namespace korvo {
namespace {

// These are the gaps between repeats, in ticks: first for an unanswered request, then for the
// keep-alives.
constexpr chTick kResendInterval = 2'500;
constexpr chTick kAliveInterval = 6'000;
constexpr chTick kPositionInterval = 8'000;

// The tunnel answers only as often as it polls.
constexpr int kTunnelSlowdown = 3;
constexpr int kTunnelSlowdownForLists = 4;

constexpr uint8_t kPasswordMark = 1;
// Written as a length byte just ahead of the attribute word, so it must match the four bytes of
// the u32 that follows it.
constexpr uint8_t kAttributeWordSize = 4;

struct RequestedTag {
  uint32_t requests;
  chnTag tag;
};

// A row matches on any of its bits and yields one tag, so a request with both kAskedDefinition and
// kWantedDefinition still names kTagDefinition once.
constexpr RequestedTag kAttributeTags[] = {
    {kAskedNickname, kTagNickname},      {kAskedAttributeWord, kTagAttributeWord},
    {kAskedVersion, kTagClientVersion},  {kAskedAddress, kTagAddress},
    {kWantedPublicInfo, kTagPublicInfo}, {kAskedDefinition | kWantedDefinition, kTagDefinition},
};
constexpr RequestedTag kStateTags[] = {{kWantedPosition, kTagPosition}, {kWantedMotionName, kTagMotionName}};

// Tags come out in table order. A request bit that has no row in the given table writes nothing.
void WriteTags(PacketWriter& out, std::span<const RequestedTag> table, uint32_t requests) {
  for (const RequestedTag& row : table) {
    if (requests & row.requests) out.u8(row.tag);
  }
}

// Through an HTTP proxy the 2500 ticks become 7500, or 10000 for a PKT_REQUEST. Without one the
// type makes no difference.
chTick ResendInterval(const chnsessSession& session, uint8_t type) {
  const int slowdown = type == PKT_REQUEST ? kTunnelSlowdownForLists : kTunnelSlowdown;
  return kResendInterval * (session.settings.httpProxy ? slowdown : 1);
}

chnSendRecord RequestRecord(const chnsessSession& session, std::string packet, uint16_t sequence,
                            os::Address destination, CSHandle context) {
  // Worked out ahead of the return, because a braced list is evaluated left to right and the
  // packet would already be moved from when its type is read.
  const chTick interval = ResendInterval(session, chnpackType(packet));
  return {std::move(packet), destination, chnDelivery::kRequest, interval, sequence, context};
}

void SendKeepAlive(chnsessSession& session, const chnRouteTable& routes, std::string packet,
                   chTick interval) {
  // The route depends on the packet's type, so it is looked up before the packet is moved into the
  // record.
  const os::Address destination = routes[chnpackType(packet)];
  chnsessSendQueued(session, {std::move(packet), destination, chnDelivery::kKeepAlive, interval});
}

// Writes the text if there is room for it and for the length bytes still to come, else an empty one.
bool WriteOrLeaveOut(PacketWriter& out, std::string_view text, size_t textsToCome) {
  // The 1 is this text's own length byte. A text longer than kMaxText is not treated as left out:
  // it is passed on whole, so that the caller's ok() check fails instead of an empty text going
  // out in its place.
  const bool leftOut = text.size() <= kMaxText && out.size() + 1 + text.size() + textsToCome > kMaxPacket;
  out.text(leftOut ? std::string_view() : text);
  return leftOut;
}

chnRequest AttributesOf(chnsessScene& scene, const chnavAvatar& avatar) {
  chnRequest out(scene.session, PKT_ATTRIBUTES);
  out.u8(kSubAvatar).u32(scene.id).u32(avatar.id);
  return out;
}

}  // namespace

// Uses up a sequence number at once, even if the caller then abandons the request because a text
// is too long. The order of id and sequence must stay as chnRequestHead reads it.
chnRequest::chnRequest(chnsessSession& session, chnPacketType type, uint32_t id)
    : PacketWriter(type), session_(session), sequence_(session.NextSequence()) {
  u32(id).u16(sequence_);
}

// The packet is taken out of the writer here, so every field must be written before this call.
chnErr chnRequest::SendTo(os::Address destination, CSHandle context) {
  return chnsessSendQueued(session_, RequestRecord(session_, take(), sequence_, destination, context));
}

// For kSendNow, true means that the session accepted the send. For a held envelope it means only
// that there is a connection and the record was queued in session.held.
bool chibuildEnvelope(chnsessSession& session, chnHold hold, os::Address destination,
                      std::string_view message, std::string_view data, CSHandle context) {
  const uint16_t sequence = session.NextSequence();
  // The sequence goes high byte first, so 0x1234 is written as 0x12, 0x34. The record carries the
  // same number.
  const std::array<char, kEnvelopeHead> head{static_cast<char>(PKT_RELIABLE),
                                             static_cast<char>(sequence >> 8), static_cast<char>(sequence),
                                             static_cast<char>(hold)};
  // Laid out in its record, in the room of an envelope that is done with; lines are alike, so it seldom has
  // to grow.
  chnSendRecord record{session.pending.TakeRoom(),
                       destination,
                       chnDelivery::kRequest,
                       ResendInterval(session, PKT_RELIABLE),
                       sequence,
                       context};
  std::string& packet = record.packet;
  packet.append(head.data(), head.size());
  packet.append(message).append(data);
  // The message precedes the data, so the cut takes the end of the data before it reaches the
  // message.
  if (packet.size() > kMaxPacket) packet.resize(kMaxPacket);
  if (hold == chnHold::kSendNow) return chnsessSendQueued(session, std::move(record)) == kChnOk;
  if (!session.connection) return false;
  session.held.push_back(std::move(record));
  return true;
}

// The id field carries kProtocolVersion here, not the server session id. A text that is too long
// gives kChnBadArgument and no open request, but the version query has been started by then.
chnErr chibuildSessionOpen(chnsessSession& session, CSHandle context, std::string_view userId,
                           std::string_view password) {
  chnVersionQueryStart(session);
  chnRequest out(session, PKT_OPEN_SESSION, kProtocolVersion);
  out.text(userId).u8(kPasswordMark).text(password).bytes(chnsessConfig().clientId);
  return out.ok() ? out.Send(session.routes, context) : kChnBadArgument;
}

void chibuildSessionAlive(chnsessSession& session) {
  SendKeepAlive(session, session.routes, PacketWriter(PKT_SESSION_ALIVE).u32(session.serverSessionId).take(),
                kAliveInterval);
}

void chibuildClose(chnsessSession& session, uint32_t id, os::Address destination) {
  chnRequest(session, PKT_CLOSE, id).SendTo(destination);
}

// The result covers the arguments only: once the texts pass the check it is kChnOk, whatever the
// send returns.
chnErr chibuildOpenScene(chnsessScene& scene, CSHandle context) {
  chnsessSession& session = scene.session;
  chnRequest out(session, PKT_OPEN_SCENE);
  scene.openSequence = out.sequence();
  out.u8(kAttributeWordSize).u32(scene.own.attributeWord).text(scene.name);
  // The last argument counts the texts still to be written, each of which needs at least its
  // length byte: two after the nickname, one after the public info, none after the definition. The
  // flags tell chibuildAttributes what to send later.
  scene.leftOut.nickname = WriteOrLeaveOut(out, scene.own.nickname, 2);
  scene.leftOut.publicInfo = WriteOrLeaveOut(out, scene.ownPublicInfo, 1);
  scene.leftOut.definition = WriteOrLeaveOut(out, scene.ownDefinition, 0);
  if (!out.ok()) return kChnBadArgument;
  // These trailing fields are for servers from kProtocolAttributeWords on. The host comes last, so
  // it can be missing without shifting another field.
  if (session.serverVersion >= kProtocolAttributeWords) {
    out.u32(kProtocolVersion);
    if (const auto host = os::OwnHost()) out.u32(*host);
  }
  out.Send(session.routes, context);
  return kChnOk;
}

// Identifies the own avatar rather than the scene, and takes the scene's routes rather than the
// session's.
void chibuildSceneAlive(chnsessScene& scene) {
  SendKeepAlive(scene.session, scene.routes, PacketWriter(PKT_SCENE_ALIVE).u32(scene.own.id).take(),
                kAliveInterval);
}

void chibuildRequest(chnsessSession& session, chnSubType subType, std::string_view fields, CSHandle context) {
  chnRequest out(session, PKT_REQUEST);
  out.u8(subType).bytes(fields);
  out.Send(session.routes, context);
}

bool chibuildAuthUrl(chnsessSession& session, std::string_view request) {
  chnRequest out(session, PKT_AUTH_URL);
  if (!out.text(request).ok()) return false;
  out.Send(session.routes);
  return true;
}

bool chibuildSetMotionName(chnsessScene& scene, std::string_view name, CSHandle context) {
  chnRequest out(scene.session, PKT_STATE, scene.own.id);
  if (!out.u8(kSubAvatar).u32(scene.own.id).u8(kTagMotionName).text(name).ok()) return false;
  // Set only once the name is known to fit, so a refused name leaves no change marked as under
  // way.
  scene.settingMotionName = true;
  out.Send(scene.routes, context);
  return true;
}

// The open request always has room for the first of its three texts, and any two fit here.
void chibuildAttributes(chnsessScene& scene, CSHandle context) {
  // Meant for a scene with at least one leftOut flag set; with none, the request would go out
  // without a tag.
  chnRequest out = AttributesOf(scene, scene.own);
  if (scene.leftOut.definition) out.u8(kTagDefinition).text(scene.ownDefinition);
  if (scene.leftOut.nickname) out.u8(kTagNickname).text(scene.own.nickname);
  if (scene.leftOut.publicInfo) out.u8(kTagPublicInfo).text(scene.ownPublicInfo);
  out.Send(scene.routes, context);
}

void chibuildAttributeWord(chnsessScene& scene, const chnavAvatar& avatar) {
  chnRequest out = AttributesOf(scene, avatar);
  out.u8(kTagAttributeWord).u8(kAttributeWordSize).u32(avatar.attributeWord);
  out.Send(scene.routes);
}

void chibuildPosition(chnsessScene& scene) {
  const bool packed = scene.session.serverVersion >= kProtocolPackedPositions;
  PacketWriter out(PKT_POSITION);
  // Coordinates and horizon share one form, chosen by the server's version: packed, or a plain
  // i32. A length of 1.5 is passed as 150 either way.
  const auto writeLength = [&](int32_t hundredths) {
    if (packed) return chibuildPackCoord(out, hundredths);
    out.i32(hundredths);
  };
  out.u32(scene.own.id);
  for (const int32_t coordinate : scene.own.pose.place) writeLength(coordinate);
  out.bytes(AsText(scene.own.pose.orientation));
  writeLength(scene.horizon);
  out.u8(chnsessConfig().maxNeighboursPP).u8(chnsessConfig().maxDisappearsPP);
  // Goes out as a keep-alive, not as a request, so it carries no sequence number.
  SendKeepAlive(scene.session, scene.routes, out.take(), kPositionInterval);
}

void chibuildAvatarRequest(chnsessScene& scene, chnavAvatar& avatar, uint32_t requests, CSHandle context) {
  PacketWriter fields;
  WriteTags(fields.u32(scene.id).u32(avatar.id), kAttributeTags, requests);
  // The bits are added to those already set, and before the send, so they stay marked even if that
  // send fails.
  avatar.requests |= requests;
  chibuildRequest(scene.session, kSubAvatar, fields.view(), context);
}

// Differs from chibuildAvatarRequest in its route and table: it goes by the scene's routes, headed
// by the own avatar id, and only the position and motion name bits yield tags.
void chibuildReqAttributes(chnsessScene& scene, chnavAvatar& avatar, uint32_t requests, CSHandle context) {
  chnRequest out(scene.session, PKT_STATE_REQUEST, scene.own.id);
  out.u8(kSubAvatar).u32(avatar.id);
  WriteTags(out, kStateTags, requests);
  avatar.requests |= requests;
  out.Send(scene.routes, context);
}

}  // namespace korvo
