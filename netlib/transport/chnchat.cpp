/*
 * Carries calls between the own user and a partner: placing, cancelling, answering, hanging up and
 * sending data. Current clients are addressed by call ids. Clients of version 102 know none, so
 * their calls are tracked in the partner's channels, which map an own or made-up id to a channel
 * number. A call to a partner of whom too little is known is parked on the avatar, and cancelling
 * or hanging up has to look there first.
 */
#include "netlib/transport/chnchat.h"

#include "netlib/transport/chibuild.h"

namespace korvo {
namespace {

chnOldSignal OldSignalFor(uint16_t channel, uint16_t answer) {
  // The first matching row decides: kAnswerLater on the chat channel gives kOldChatLater, although
  // kOldChatBusy has the same meaning. Channel 0 matches no row and gives kOldNone.
  for (const chnOldAnswer& row : kOldAnswers) {
    if (row.channel == channel && row.answer == answer) return row.signal;
  }
  return kOldNone;
}

// The channel on which one side has that id; 0 for none.
uint16_t chnchatFindChannel(const chnavAvatar& partner, uint32_t chnchatChannel::*side, uint32_t callId) {
  for (const auto& [number, channel] : partner.channels) {
    // An unused side holds kNoCallId, so without the first test a search for that value would hit
    // a channel with no call.
    if (callId != kNoCallId && channel.*side == callId) return number;
  }
  return 0;
}

bool UsesOldForms(const chnavAvatar& partner) { return partner.clientVersion == kClientVersionOldPeers; }

void Answer102(chnsessScene& scene, chnavAvatar& partner, uint32_t remoteCallId, uint32_t ownCallId,
               uint16_t answer) {
  const uint16_t channel = chnchatFindChannel(partner, &chnchatChannel::receiveId, remoteCallId);
  // Remembers the own id so that a later hangup finds this channel by sendId. The test for 0 keeps
  // the subscript from creating a channel 0.
  if (answer == kAnswerAccept && channel != 0) partner.channels[channel].sendId = ownCallId;
  // Pieces left from an earlier card must not mix with those of the one now accepted.
  if (answer == kAnswerAccept && channel == kChannelCard) partner.cardPieces.clear();
  chibuildPeer102(scene, partner, OldSignalFor(channel, answer));
}

bool SendData102(chnsessScene& scene, const chnavAvatar& partner, uint32_t remoteCallId,
                 std::string_view data) {
  switch (chnchatFindChannel(partner, &chnchatChannel::receiveId, remoteCallId)) {
    case kChannelChat: return chibuildPeerData102(scene, partner, data);
    case kChannelCard: return chibuildPeerCard102(scene, partner, data);
    // With no channel for the call nothing is sent, and the result still counts as success.
    default: return true;
  }
}

}  // namespace

int32_t chnchatReqCall(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId,
                       uint16_t parameter) {
  return WithAvatar(session, key, partnerId, kChnFailure, [&](chnsessScene& scene, chnavAvatar& partner) {
    // The attribute word has to be known first, because it holds the client type that tells a
    // relayed client. Such a partner needs no address of its own.
    if (partner.attributesKnown() && (chnavIsRelayedClient(partner) || partner.addressed())) {
      return chibuildCall(scene, partner, ownCallId, parameter);
    }
    // There is room for one parked call, so a newer one replaces it. Parking counts as success.
    partner.parkedCall = {ownCallId, parameter};
    return true;
  });
}

int32_t chnchatCancelCall(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId) {
  return WithScene(session, key, kChnNoScene, [&](chnsessScene& scene) -> int32_t {
    chnavAvatar* partner = chnavFindAvatar(scene, partnerId);
    // A parked call has not gone out, so forgetting it is enough and the partner gets no hangup.
    if (partner != nullptr && std::exchange(partner->parkedCall, std::nullopt)) return kChnOk;
    // A partner that was not found also comes this way, and the lookup in chnchatSndHangup then
    // supplies the failure.
    return chnchatSndHangup(session, key, partnerId, ownCallId);
  });
}

int32_t chnchatSndAnswer(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t remoteCallId,
                         uint32_t ownCallId, uint16_t answer) {
  return WithAvatar(session, key, partnerId, kChnFailure, [&](chnsessScene& scene, chnavAvatar& partner) {
    if (UsesOldForms(partner)) return Answer102(scene, partner, remoteCallId, ownCallId, answer);
    chibuildPeerAnswer(scene, partner, remoteCallId, ownCallId, answer);
  });
}

int32_t chnchatSndHangup(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId) {
  return WithAvatar(session, key, partnerId, kChnFailure, [&](chnsessScene& scene, chnavAvatar& partner) {
    if (partner.parkedCall && partner.parkedCall->ownCallId == ownCallId) {
      partner.parkedCall.reset();  // or it would still ring, with nobody at this end
    } else if (UsesOldForms(partner)) {
      const uint16_t channel = chnchatFindChannel(partner, &chnchatChannel::sendId, ownCallId);
      // The old protocol has no separate hangup here; a denial on the same channel ends the call,
      // so the card channel sends kOldCardDeny.
      chibuildPeer102(scene, partner, OldSignalFor(channel, kAnswerDeny));
    } else {
      chibuildPeerHangup(scene, partner, ownCallId);
    }
  });
}

int32_t chnchatSndData(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId,
                       uint32_t remoteCallId, uint8_t kind, std::string_view data) {
  return WithAvatar(session, key, partnerId, kChnFailure, [&](chnsessScene& scene, chnavAvatar& partner) {
    // The old form finds its channel by the partner's id and picks the message from that, so kind
    // and the own id matter to current clients alone.
    return UsesOldForms(partner) ? SendData102(scene, partner, remoteCallId, data)
                                 : chibuildPeerData(scene, partner, remoteCallId, ownCallId, kind, data);
  });
}

}  // namespace korvo
