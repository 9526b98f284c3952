#pragma once

#include "netlib/api/request.h"
#include "netlib/transport/chstring.h"

namespace korvo {

struct CSAvatar;

/** One private call. Each side names it by an id of its own; ours is the peer's handle. */
struct CSPeer : CSObjectHeader {
  static constexpr CSHandleType kType = CSHandleType::kPeer;
  static constexpr uint32_t kNoCallId = 0xFFFFFFFF;

  uint32_t OwnCallId() const { return static_cast<uint32_t>(handle); }
  void SetPartner(const CSAvatar& avatar);

  /** Stops both timers, and sends nothing. */
  void SetIdle();

  CSPeerState state = CSPeerIdle;
  CSHandle partner = CSNoHandle;
  uint32_t partnerId = 0;
  uint32_t remoteCallId = kNoCallId;
  chiRequest call;
  chTimer ringTimer;

  chString outText;
  chString outTagObj;
  chString inText;
  chString inTagObj;
  CSPeerDataType inDataType = CSPeerText;
};

/** Null, with the error reported on the session, when there is no room. */
CSPeer* chiPeerCreate(CSSession& session, const char* function = __builtin_FUNCTION());

/** Hangs up first, if need be. */
void chiPeerDelete(CSPeer& peer, chiDeleter deleter);
void chiPeerDeleteAll(CSSession& session);

/** Tells the host why the call is over, and deletes the peer. */
void chiPeerEnd(CSPeer& peer, CSEvtCode code, int32_t value);

/** Ends every call with a departing avatar. */
void chiPeerPartnerLeft(const CSAvatar& avatar);

/** Stores the data and raises CSEvtPeerData. */
void chiPeerDeliver(CSPeer& peer, CSPeerDataType type, chString data, CSPeerDataFrom from);

}  // namespace korvo
