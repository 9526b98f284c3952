// A peer's life, and what the host does with it.
#include "netlib/api/peer.h"

#include "netlib/api/call.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnchat.h"

namespace korvo {
namespace {

constexpr uint8_t kDataKindTagObj = 1;

// Withdraws a call that is still being placed, or hangs up one that is connected.
int32_t HangUp(CSPeer& peer) {
  const CSSession& session = *peer.session;
  // Kept aside because SetIdle overwrites the state, which decides below what to send. Idle and
  // ringing peers send nothing and count as a success.
  const CSPeerState state = peer.state;
  peer.SetIdle();
  if (state != CSPeerCalling && state != CSPeerConnected) return kChnOk;
  const auto send = state == CSPeerCalling ? chnchatCancelCall : chnchatSndHangup;
  return send(session.net, session.SceneId(), peer.partnerId, peer.OwnCallId());
}

// Runs after chiRequest has cancelled the call on the wire, so what is left is to tell the host
// and delete the peer.
void chiPeerCallTimeout(CSPeer& peer) { chiPeerEnd(peer, CSEvtPeerCall, CSErrTimedOut); }

}  // namespace

// Copies the handle and the id instead of keeping a pointer, so the peer never refers to an avatar
// that has gone. The handle serves the host and comparisons, the id goes out with each message.
void CSPeer::SetPartner(const CSAvatar& avatar) {
  partner = avatar.handle;
  partnerId = avatar.id;
}

void CSPeer::SetIdle() {
  state = CSPeerIdle;
  // Finish and not Cancel: Cancel would run the cancelOnWire callback, which is HangUp, and HangUp
  // calls this method.
  call.Finish();
  ringTimer.Cancel();
}

CSPeer* chiPeerCreate(CSSession& session, const char* function) {
  CSPeer* peer = session.peers.Create(&session);
  if (peer == nullptr) chiReportError(session, function, CSErrNoMemory);
  return peer;
}

void chiPeerDelete(CSPeer& peer, chiDeleter deleter) {
  // Comes first, while the partner and the call ids still stand. It also leaves the peer idle, so
  // if a pre-delete handler deletes the same peer, no second hang-up goes out, and Destroy below
  // then finds the peer no longer alive and does nothing.
  HangUp(peer);
  chiAnnounceDelete(peer, deleter, CSEvtPeerPreDelete);
  peer.session->peers.Destroy(peer);
}

void chiPeerDeleteAll(CSSession& session) {
  // Deleting inside the loop is allowed, because the walk keeps a slot number and searches for the
  // next peer from there.
  for (CSPeer& peer : session.peers) chiPeerDelete(peer, chiDeleter::kLibrary);
}

void chiPeerEnd(CSPeer& peer, CSEvtCode code, int32_t value) {
  // The handler may delete the peer itself, so the result of the event decides whether it is
  // deleted here.
  if (chiRaiseEvent(peer, code, value)) chiPeerDelete(peer, chiDeleter::kLibrary);
}

void chiPeerPartnerLeft(const CSAvatar& avatar) {
  for (CSPeer& peer : avatar.session->peers) {
    // The handle is compared first, so the event goes just to peers of this avatar. The partner is
    // still set while the handler runs, so csPeerGetPartner can tell it who left.
    if (peer.partner != avatar.handle || !chiRaiseEvent(peer, CSEvtPeerPartnerLeft)) continue;
    peer.partner = CSNoHandle;
    // Must come before chiPeerDelete, whose HangUp reads the state.
    peer.SetIdle();  // there is nobody to hang up on
    chiPeerDelete(peer, chiDeleter::kLibrary);
  }
}

void chiPeerDeliver(CSPeer& peer, CSPeerDataType type, chString data, CSPeerDataFrom from) {
  // Type and data are stored before the event, since the handler fetches them through the
  // csPeerGetIn calls. The buffer of the other kind keeps what it had.
  peer.inDataType = type;
  (type == CSPeerText ? peer.inText : peer.inTagObj) = std::move(data);
  chiRaiseEvent(peer, CSEvtPeerData, from);
}

}  // namespace korvo

using namespace korvo;

CSHandle csPeerCreate(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  // The default argument of chiPeerCreate takes the name of the calling function, so a full table
  // is reported under csPeerCreate.
  return session ? chiHandleOf(chiPeerCreate(*session)) : CSNoHandle;
}

void csPeerDelete(CSHandle handle) {
  if (const chiCall<CSPeer> peer{handle}) chiPeerDelete(*peer, chiDeleter::kUser);
}

int32_t csPeerGetState(CSHandle handle) {
  const chiCall<CSPeer> peer(handle);
  return peer ? peer->state : CSPeerBadHandle;
}

uint16_t csPeerGetCount(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->peers.Count() : kBadCount;
}

void csPeerResetIter(CSHandle handle) {
  if (const chiCall<CSSession> session{handle}) session->peers.ResetIter();
}

CSHandle csPeerGetNext(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  // The walk ends with 0, whereas a bad session handle gives CSNoHandle.
  return session ? session->peers.GetNext() : CSNoHandle;
}

void csPeerSetOptResponse(CSHandle handle, int32_t atOnce) {
  if (const chiCall<CSSession> session{handle}) session.SetSwitch(&CSSession::peerEchoAtOnce, atOnce);
}

int32_t csPeerSetPartner(CSHandle handle, CSHandle avatarHandle) {
  const chiCall<CSPeer> peer(handle);
  if (!peer) return kFailed;
  const chiCall<CSAvatar> avatar(avatarHandle);
  if (!avatar) return kFailed;
  if (&*avatar == peer->session->myAvatar) return avatar.Fail(CSErrBadArgument);
  if (avatar->session != peer->session) return peer.Fail(CSErrBadArgument);
  // The partner must not change during a call: hang-ups go to partnerId, and a reply from a
  // different sender is dropped.
  if (peer->state != CSPeerIdle) return peer.Fail(CSErrWrongState);
  peer->SetPartner(*avatar);
  return 0;
}

CSHandle csPeerGetPartner(CSHandle handle) {
  const chiCall<CSPeer> peer(handle);
  return peer ? peer->partner : CSNoHandle;
}

int32_t csPeerReqCall(CSHandle handle, int32_t parameter, int32_t force) {
  const chiCall<CSPeer> call(handle);
  if (!call) return kFailed;
  CSPeer& peer = *call;
  CSSession& session = *peer.session;
  // A peer that is calling is let through, so that MakeWay can decide. With force 1 it cancels the
  // old call, which makes the peer idle, and a new one follows; otherwise the host gets
  // CSErrPending.
  if (peer.state != CSPeerIdle && peer.state != CSPeerCalling) return call.Fail(CSErrWrongState);
  if (session.state != CSSessionInScene) return chiReportError(session, __func__, CSErrWrongState);
  if (peer.partner == CSNoHandle) return call.Fail(CSErrBadArgument);
  if (!peer.call.MakeWay(peer, force == 1)) return kFailed;

  // Sent here and not through chiRequest::Send, so a lost server does not skip the sending. Just
  // the low 16 bits of the parameter travel: 65537 goes out as 1.
  const int32_t result = chnchatReqCall(session.net, session.SceneId(), peer.partnerId, peer.OwnCallId(),
                                        static_cast<uint16_t>(parameter));
  if (call.Sent(result) == kFailed) return kFailed;
  peer.state = CSPeerCalling;
  // On a time-out chiRequest first runs cancelOnWire: HangUp finds the state Calling, sends the
  // cancel and makes the peer idle. Then timedOut raises CSEvtPeerCall with CSErrTimedOut and
  // deletes the peer, whose second HangUp has nothing left to send. This is why the state is set
  // before the wait begins.
  peer.call.Await(
      peer, {.cancelOnWire = [&peer] { HangUp(peer); }, .timedOut = [&peer] { chiPeerCallTimeout(peer); }});
  return 0;
}

int32_t csPeerSndAnswer(CSHandle handle, int32_t answer) {
  const chiCall<CSPeer> peer(handle);
  if (!peer) return kFailed;
  if (peer->state != CSPeerRinging) return peer.Fail(CSErrWrongState);
  if (answer < CSPeerAccept || answer > CSPeerTryLater) return peer.Fail(CSErrBadArgument);
  // Stops the ring timer before anything is sent. The peer stays idle if sending fails or the
  // answer is not CSPeerAccept, and it lives on until it is deleted.
  peer->SetIdle();
  const CSSession& session = *peer->session;
  // Carries both ids: the caller finds its own call by remoteCallId, and learns ours from the
  // reply.
  const int32_t result = chnchatSndAnswer(session.net, session.SceneId(), peer->partnerId, peer->remoteCallId,
                                          peer->OwnCallId(), static_cast<uint16_t>(answer));
  if (peer.Sent(result) == kFailed) return kFailed;
  if (answer == CSPeerAccept) peer->state = CSPeerConnected;
  return 0;
}

int32_t csPeerSndHangup(CSHandle handle) {
  const chiCall<CSPeer> peer(handle);
  if (!peer) return kFailed;
  if (peer->state != CSPeerConnected && peer->state != CSPeerCalling) return peer.Fail(CSErrWrongState);
  // The peer outlives the hang-up, idle and with its partner still set, so it can call again.
  return peer.Sent(HangUp(*peer));
}

void csPeerSetOutText(CSHandle handle, const char* text) {
  if (const chiCall<CSPeer> peer{handle}) peer->outText = csosStrdup(text);
}

void csPeerSetOutTagObj(CSHandle handle, CSHandle tagObj) {
  if (const chiCall<CSPeer> peer{handle}) chiTagObjCopyBuffer(tagObj, *peer, peer->outTagObj);
}

int32_t csPeerSndData(CSHandle handle, int32_t type) {
  const chiCall<CSPeer> peer(handle);
  if (!peer) return kFailed;
  if (peer->state != CSPeerConnected) return peer.Fail(CSErrWrongState);
  if (type != CSPeerText && type != CSPeerTagObj) return peer.Fail(CSErrBadArgument);

  const CSSession& session = *peer->session;
  const bool isText = type == CSPeerText;
  const int32_t result = chnchatSndData(session.net, session.SceneId(), peer->partnerId, peer->OwnCallId(),
                                        peer->remoteCallId, isText ? kDataKindText : kDataKindTagObj,
                                        isText ? chStringWithNul(peer->outText) : peer->outTagObj);
  if (peer.Sent(result) == kFailed) return kFailed;
  // With this switch on, chiPeerRcvData drops the echo that comes over the network, so the host
  // sees its own data once.
  if (session.peerEchoAtOnce) {
    // The echo fills the buffer of its kind, but the type still tells what last came in.
    (isText ? peer->inText : peer->inTagObj) = isText ? peer->outText : peer->outTagObj;
    chiRaiseEvent(*peer, CSEvtPeerData, CSPeerDataOwn);
  }
  return 0;
}

int32_t csPeerGetInDataType(CSHandle handle) {
  const chiCall<CSPeer> peer(handle);
  return peer ? peer->inDataType : CSPeerText;
}

const char* csPeerGetInText(CSHandle handle) {
  const chiCall<CSPeer> peer(handle);
  // Points into the peer's own buffer, so it holds until the next text is stored there or the
  // peer's memory is freed.
  return peer ? peer->inText.c_str() : nullptr;
}

CSHandle csPeerGetInTagObj(CSHandle handle) {
  const chiCall<CSPeer> peer(handle);
  if (!peer) return CSNoHandle;
  // The buffer starts out empty, which here means that no tag object has come in.
  if (peer->inTagObj.empty()) return peer.FailQuietly(CSErrNotReceived);
  return chiTagObjCreateLoaded(*peer, peer->inTagObj);
}
