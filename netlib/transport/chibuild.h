// The packet builders. Each lays a packet out and hands it to its session.
//
// A request whose first send fails is simply never answered, which the API layer's timers report. Data has no
// such timer, so its builders tell whether it went out.
#pragma once

#include <cstdint>
#include <string_view>

#include "netlib/transport/chnsession.h"

namespace korvo {

/** A request under construction: its type, an id and a fresh sequence are already written. */
class chnRequest : public PacketWriter {
 public:
  chnRequest(chnsessSession& session, chnPacketType type, uint32_t id);

  /** One that is headed by the server session id. */
  chnRequest(chnsessSession& session, chnPacketType type)
      : chnRequest(session, type, session.serverSessionId) {}

  uint16_t sequence() const { return sequence_; }

  /** Sends it, to be resent until it is answered. */
  chnErr SendTo(os::Address destination, CSHandle context = 0);
  chnErr Send(const chnRouteTable& routes, CSHandle context = 0) {
    return SendTo(routes[chnpackType(view())], context);
  }

 private:
  chnsessSession& session_;
  uint16_t sequence_;
};

/** The head of a request, as chnRequest wrote it, and the sub-type that follows it in most. */
struct chnRequestHead {
  explicit chnRequestHead(std::string_view packet)
      : rest(packet), type(rest.u8()), id(rest.u32()), sequence(rest.u16()), subType(rest.u8()) {}

  PacketReader rest;
  uint8_t type;
  uint32_t id;
  uint16_t sequence;
  uint8_t subType;
};

/** Drops the pending requests whose head satisfies the predicate. */
template <class Predicate>
void chibuildCancel(chnsessSession& session, chnPacketType type, Predicate matches) {
  session.pending.DropIf([&](const chnSendRecord& record) {
    chnRequestHead head(record.packet);
    return head.type == type && matches(head);
  });
}

enum class chnHold : uint8_t {
  kSendNow = 0,
  kOneAtATime = 2,  // waits until no other envelope is on its way to that destination
};

/** Wraps a message, and the data that follow it, in a PKT_RELIABLE. What passes kMaxPacket is cut off. */
bool chibuildEnvelope(chnsessSession& session, chnHold hold, os::Address destination,
                      std::string_view message, std::string_view data = {}, CSHandle context = 0);

// ---- Sessions and scenes ----

chnErr chibuildSessionOpen(chnsessSession& session, CSHandle context, std::string_view userId,
                           std::string_view password);
void chibuildSessionAlive(chnsessSession& session);
void chibuildClose(chnsessSession& session, uint32_t id, os::Address destination);
chnErr chibuildOpenScene(chnsessScene& scene, CSHandle context);
void chibuildSceneAlive(chnsessScene& scene);

/** A PKT_REQUEST; `fields` follow its sub-type. */
void chibuildRequest(chnsessSession& session, chnSubType subType, std::string_view fields, CSHandle context);

// These are false, and send nothing, when a text is too long.
bool chibuildAuthUrl(chnsessSession& session, std::string_view request);
bool chibuildSetMotionName(chnsessScene& scene, std::string_view name, CSHandle context);

// ---- Avatars ----

/** Sends the own attributes that the open request had no room for. */
void chibuildAttributes(chnsessScene& scene, CSHandle context);

/** Tells the server the attribute word that we hold for another avatar. */
void chibuildAttributeWord(chnsessScene& scene, const chnavAvatar& avatar);

void chibuildPosition(chnsessScene& scene);

/** Asks for attributes, or for the position and motion name, and marks the request bits in the avatar. */
void chibuildAvatarRequest(chnsessScene& scene, chnavAvatar& avatar, uint32_t requests, CSHandle context = 0);
void chibuildReqAttributes(chnsessScene& scene, chnavAvatar& avatar, uint32_t requests, CSHandle context);

// ---- Groups ----

/** False, and sends nothing, when a text is too long. */
bool chibuildGroupStart(chnsessScene& scene, uint32_t access, std::string_view topic,
                        std::string_view description, CSHandle context);

/** The list of groups needs no group id. */
void chibuildGroupQuery(chnsessScene& scene, chnSubType kind, uint32_t groupId, CSHandle context);

/** Without access it is a leave. */
void chibuildGroupJoin(chnsessScene& scene, uint32_t groupId, uint32_t access, CSHandle context);

/** To the whole group. */
bool chibuildGroupData(chnsessScene& scene, uint32_t groupId, uint8_t kind, std::string_view data);

/** As a whisper to one member of the group. */
bool chibuildGroupWhisper(chnsessScene& scene, const chnavAvatar& member, uint32_t groupId, uint8_t kind,
                          std::string_view data);

// ---- Messages to other members ----

/** A message under construction, for one member: it goes to the member's address, or through the server's
 *  relay when the member cannot be reached directly. Its type and the own avatar id are already written. */
class chnMemberMessage : public PacketWriter {
 public:
  chnMemberMessage(chnsessScene& scene, const chnavAvatar& member, chnPacketType type);

  bool Send(chnHold hold, std::string_view data = {}, uint32_t context = 0);

 private:
  chnsessSession& session_;
  os::Address destination_;
};

/** Places a call, in the form that the partner understands. */
bool chibuildCall(chnsessScene& scene, chnavAvatar& partner, uint32_t ownCallId, uint16_t parameter);
void chibuildPeerAnswer(chnsessScene& scene, const chnavAvatar& partner, uint32_t remoteCallId,
                        uint32_t ownCallId, uint16_t answer);
void chibuildPeerHangup(chnsessScene& scene, const chnavAvatar& partner, uint32_t ownCallId);
bool chibuildPeerData(chnsessScene& scene, const chnavAvatar& partner, uint32_t remoteCallId,
                      uint32_t ownCallId, uint8_t kind, std::string_view data);

// The forms of client version 102.
bool chibuildPeer102(chnsessScene& scene, const chnavAvatar& partner, chnOldSignal signal,
                     std::string_view bytes = {});
bool chibuildPeerData102(chnsessScene& scene, const chnavAvatar& partner, std::string_view text);
bool chibuildPeerCard102(chnsessScene& scene, const chnavAvatar& partner, std::string_view binaryCard);

}  // namespace korvo
