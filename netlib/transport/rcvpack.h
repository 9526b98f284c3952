// The packet parsers. Each checks its packet's fields, updates the session, and posts internal events.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "netlib/transport/chnpost.h"

namespace korvo {

/** Hands a datagram received at `now` to the parser of its type, if its sender may send that type. */
void rcvpackDispatch(chnsessSession& session, std::string_view datagram, os::Address sender, chTick now);

/** The sender of a message that came through the server's relay. */
constexpr os::Address kRelayMarker{UINT32_MAX, 0};

/** A message on its way to a parser. */
struct rcvpackMessage {
  /** Reads the fields after the type byte. */
  PacketReader body() const { return PacketReader(bytes).skip(1); }

  /** Whether it may name `avatarId` as its author. The server speaks for anyone; a member who writes to us
   *  directly writes from the host that the member named is known at, and none may speak as us. */
  bool MayComeFrom(const chnsessScene& scene, uint32_t avatarId) const {
    return replayContext || (sender != kRelayMarker && session.IsServer(sender)) ||
           MayComeFromMember(scene, avatarId);
  }

  chnsessSession& session;
  std::string_view bytes;
  os::Address sender;
  chTick now;  // of the poll that handles it
  /** For our own message, replayed because `sender` has acknowledged it: its envelope's context. */
  std::optional<CSHandle> replayContext;
  /** Replayed because it was given up without an acknowledgement. */
  bool undelivered = false;

 private:
  // For a message that is neither replayed nor from a server.
  bool MayComeFromMember(const chnsessScene& scene, uint32_t avatarId) const;
};

/** Takes the request that the message answers out of the pending list. */
inline std::optional<chnSendRecord> rcvpackTakePending(const rcvpackMessage& message, uint16_t sequence) {
  return message.session.pending.TakeAnswered(sequence, message.sender);
}

/** The head that most replies have, and the request that they answer, taken out of the pending list. */
struct rcvpackReply {
  /** Without a request when none is pending, or the reply is shorter than `minimumSize`. */
  rcvpackReply(const rcvpackMessage& message, size_t minimumSize);

  /** Counts one part of a list, and keeps the request pending while further parts are due. */
  void CountPart(uint32_t count, uint32_t total);

  chnsessSession& session;
  chTick now;
  PacketReader in;
  uint32_t id;
  uint16_t sequence;
  std::optional<chnSendRecord> request;
};

// rcvpack.cpp
void rcvpackOnReliable(const rcvpackMessage& message);
void rcvpackOnAck(const rcvpackMessage& message);
/** Replays our own chat in an envelope that is given up without an acknowledgement, marked as undelivered,
 *  so that the user learns that it reached nobody. */
void rcvpackOnGivenUp(chnsessSession& session, const chnSendRecord& envelope, chTick now);
void rcvpackOnRelay(const rcvpackMessage& message);

// rcvpack_session.cpp
void rcvpackOnOpenSessionReply(const rcvpackMessage& message);
void rcvpackOnClose(const rcvpackMessage& message);
void rcvpackOnOpenSceneReply(const rcvpackMessage& message);
void rcvpackOnAttributesAck(const rcvpackMessage& message);
void rcvpackOnAttributes(const rcvpackMessage& message);
void rcvpackOnStateAck(const rcvpackMessage& message);
void rcvpackOnAuthUrlReply(const rcvpackMessage& message);
void rcvpackOnHubMessage(const rcvpackMessage& message);

// rcvpack_redirect.cpp and rcvpack_error.cpp
void rcvpackOnRedirect(const rcvpackMessage& message);
void rcvpackOnError(const rcvpackMessage& message);

// rcvpack_avatar.cpp and rcvpack_attributes.cpp
void rcvpackOnNeighbours(const rcvpackMessage& message);
void rcvpackOnAvatarInfo(const rcvpackMessage& message);
void rcvpackOnState(const rcvpackMessage& message);
void rcvpackAvatarList(rcvpackReply& reply);
void rcvpackAvatarAttributes(rcvpackReply& reply);

// rcvpack_group.cpp
void rcvpackOnGroupStartReply(const rcvpackMessage& message);
void rcvpackOnGroupInfo(const rcvpackMessage& message);
void rcvpackOnGroupInfoAck(const rcvpackMessage& message);
void rcvpackOnGroupData(const rcvpackMessage& message);
void rcvpackOnGroupMembers(const rcvpackMessage& message);
void rcvpackOnGroupNew(const rcvpackMessage& message);
void rcvpackOnGroupGone(const rcvpackMessage& message);

// rcvpack_peer.cpp and rcvpack_peer102.cpp
void rcvpackOnPeerSignal(const rcvpackMessage& message);
void rcvpackOnPeerData(const rcvpackMessage& message);
void rcvpackOnPeer102(const rcvpackMessage& message);
void rcvpackOnPeerData102(const rcvpackMessage& message);

/** Makes a caller known from what its call tells. `clientVersion` is 0 when that tells nothing of it. */
chnavAvatar& rcvpackLearnAvatar(chnsessScene& scene, uint32_t avatarId, os::Address sender,
                                std::string_view nickname, uint32_t clientVersion);

}  // namespace korvo
