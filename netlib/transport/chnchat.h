// The back-end of private calls. It picks the packet form that the partner's client understands.
//
// A call returns 0, kChnBadSession, kChnNoScene, or kChnFailure when the partner is not found or nothing
// could be sent. Each side names a call by an id of its own; ours is the peer's handle.
#pragma once

#include <cstdint>
#include <string_view>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/chnerr.h"

namespace korvo {

/** Calls the partner, as soon as its address is known; answered by CHNEVT_PEER_CALL_REPLY. */
int32_t chnchatReqCall(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId,
                       uint16_t parameter);

/** Drops a call that still waits for the partner's address; hangs up one that has gone out. */
int32_t chnchatCancelCall(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId);

int32_t chnchatSndAnswer(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t remoteCallId,
                         uint32_t ownCallId, uint16_t answer);

int32_t chnchatSndHangup(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId);

/** Sends data exactly as given: text in one envelope, other kinds in pieces. Once it is acknowledged it comes
 *  back as CHNEVT_PEER_DATA with the echo flag. */
int32_t chnchatSndData(CSHandle session, uint32_t key, uint32_t partnerId, uint32_t ownCallId,
                       uint32_t remoteCallId, uint8_t kind, std::string_view data);

}  // namespace korvo
