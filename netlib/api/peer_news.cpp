// What arrives from the other end of a call.
#include "netlib/api/library.h"
#include "netlib/api/routes.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

// A call id is easy to guess, so it counts only within its session and together with the sender.
CSPeer* FindByOwnCallId(CSHandle net, uint32_t ownCallId, CSPeerState state) {
  // Our call ids are peer handles, so a lookup takes the place of a search. The state test drops
  // what comes too late, such as a reply to a call that has been cancelled.
  CSPeer* peer = chiLookup<CSPeer>(static_cast<CSHandle>(ownCallId));
  return peer != nullptr && peer->session->net == net && peer->state == state ? peer : nullptr;
}

CSPeer* FindByRemoteCallId(const CSAvatar& partner, uint32_t remoteCallId) {
  // The far side picks this id, so two partners may use the same number; it counts only together
  // with the partner.
  return partner.session->peers.Find([&](const CSPeer& peer) {
    return peer.partner == partner.handle && peer.remoteCallId == remoteCallId;
  });
}

void chiPeerRingTimeout(CSPeer& peer) {
  peer.SetIdle();
  // The value 0 tells a ring that ran out from a hang-up by the partner, which gives 1.
  chiPeerEnd(peer, CSEvtPeerHangup, 0);
}

void chiPeerRcvCall(chnEvtId, chnEvent& event) {
  const chnPeerRing& ring = event.as<chnPeerRing>();
  CSSession* session = chiSessionOfNet(ring.session);
  if (session == nullptr || !session->TakesSceneNews() || session->SceneId() != ring.sceneId) return;
  CSAvatar* caller = chiAvatarFind(*session, ring.senderId);
  // The ring may come before its sender's avatar is known. It is then held, with this function as
  // its handler, instead of being dropped.
  if (caller == nullptr) return session->deferred.HoldFrom(ring.senderId, event, chiPeerRcvCall);
  if (caller == session->myAvatar) return;
  caller->LearnAddress(ring.address);
  // A repeated ring for the same call must not create a second peer.
  if (FindByRemoteCallId(*caller, ring.remoteCallId) != nullptr) return;

  CSPeer* peer = chiPeerCreate(*session);
  if (peer == nullptr) return;
  peer->SetPartner(*caller);
  peer->remoteCallId = ring.remoteCallId;
  // State and timer are set before the event, because the handler may answer at once:
  // csPeerSndAnswer demands the ringing state and stops the timer. The timer's bare pointer holds
  // because chiPeerDelete cancels the timer through SetIdle.
  peer->state = CSPeerRinging;
  peer->ringTimer.Start(chiLib().settings.ringTimeout, [peer] { chiPeerRingTimeout(*peer); });
  chiRaiseEvent(*peer, CSEvtPeerRing, ring.parameter);
}

void chiPeerRcvCallReply(const chnPeerCallReply& reply) {
  CSPeer* peer = FindByOwnCallId(reply.session, reply.ownCallId, CSPeerCalling);
  if (peer == nullptr || reply.senderId != peer->partnerId) return;
  // Must precede the new state, which it would overwrite with idle. It also ends the request, so
  // the call can no longer time out.
  peer->SetIdle();
  if (reply.answer == kAnswerAccept) {
    peer->remoteCallId = reply.remoteCallId;
    peer->state = CSPeerConnected;
    chiRaiseEvent(*peer, CSEvtPeerCall, CSPeerAccept);
  } else {
    // A denial and a request to try later reach the host as they are; other answers become
    // CSErrRefused. In each of these cases the peer is deleted.
    const bool understood = reply.answer == kAnswerDeny || reply.answer == kAnswerLater;
    chiPeerEnd(*peer, CSEvtPeerCall, understood ? int32_t{reply.answer} : CSErrRefused);
  }
}

void chiPeerRcvHangup(const chnPeerHangup& hangup) {
  const CSSession* session = chiSessionOfNet(hangup.session);
  const CSAvatar* sender = session != nullptr ? chiAvatarFind(*session, hangup.senderId) : nullptr;
  CSPeer* peer = sender != nullptr ? FindByRemoteCallId(*sender, hangup.remoteCallId) : nullptr;
  if (peer == nullptr || (peer->state != CSPeerConnected && peer->state != CSPeerRinging)) return;
  peer->ringTimer.Cancel();
  chiPeerEnd(*peer, CSEvtPeerHangup, 1);
}

void chiPeerRcvData(const chnPeerData& data) {
  CSPeer* peer = FindByOwnCallId(data.session, data.ownCallId, CSPeerConnected);
  if (peer == nullptr) return;
  if (data.undelivered)
    return chiPeerDeliver(*peer, CSPeerText, csosNormalizeLines(data.bytes), CSPeerDataUndelivered);
  // An echo is dropped if csPeerSndData has already shown it to the host. Other data must come
  // from the partner.
  if (data.echo ? peer->session->peerEchoAtOnce : data.senderId != peer->partnerId) return;
  const CSPeerDataFrom from = data.echo ? CSPeerDataOwn : CSPeerDataFromPartner;
  if (data.kind == kDataKindText) {
    chiPeerDeliver(*peer, CSPeerText, csosNormalizeLines(data.bytes), from);
  } else {
    chiPeerDeliver(*peer, CSPeerTagObj, data.bytes, from);
  }
}

// The ring handler takes the whole event because it may have to hold it; the others need just the
// payload.
constexpr chiRoute kRoutes[] = {
    {CHNEVT_PEER_RING, chiPeerRcvCall},
    {CHNEVT_PEER_CALL_REPLY, chiPayloadTo<chiPeerRcvCallReply>},
    {CHNEVT_PEER_HANGUP, chiPayloadTo<chiPeerRcvHangup>},
    {CHNEVT_PEER_DATA, chiPayloadTo<chiPeerRcvData>},
};

}  // namespace

std::span<const chiRoute> chiPeerRoutes() { return kRoutes; }

}  // namespace korvo
