// Internal events: how the network layer tells the API layer what it has learnt.
//
// Receiving only queues events; handlers run from chnEvtProcess, one event a call.
#pragma once

#include <cstdint>

#include "netlib/transport/chnpayload.h"

namespace korvo {

enum chnEvtId : uint32_t {
  CHNEVT_NONE = 0,
  CHNEVT_SESSION_LOST = 1,
  CHNEVT_AUTH_URL = 2,
  CHNEVT_SESSION_OPEN = 3,
  CHNEVT_SCENE_OPEN = 4,
  CHNEVT_SCENE_LIST = 5,
  CHNEVT_MOTION_NAME = 6,
  CHNEVT_SCENE_URL = 7,
  CHNEVT_AVATAR_NEW = 8,
  CHNEVT_AVATAR_UPDATE = 10,
  CHNEVT_AVATAR_GONE = 11,
  CHNEVT_POSITION = 12,
  CHNEVT_MOTION = 13,
  CHNEVT_AVATAR_MOVED = 14,
  CHNEVT_AVATAR_LIST = 15,
  CHNEVT_DEFINITION = 16,
  CHNEVT_PUBLIC_INFO = 17,
  CHNEVT_IP_ADDRESS = 18,
  CHNEVT_GROUP_START = 19,
  CHNEVT_GROUP_JOIN = 20,
  CHNEVT_GROUP_LIST = 21,
  CHNEVT_MEMBER_LIST = 22,
  CHNEVT_GROUP_DESCRIPTION = 23,
  CHNEVT_GROUP_DATA = 24,
  CHNEVT_GROUP_MEMBERS = 25,
  CHNEVT_GROUP_NEW = 26,
  CHNEVT_GROUP_GONE = 27,
  CHNEVT_PEER_CALL_REPLY = 28,
  CHNEVT_PEER_RING = 29,
  CHNEVT_PEER_HANGUP = 30,
  CHNEVT_PEER_DATA = 31,
  CHNEVT_HUB_MESSAGE = 32,
  // Shared objects never reach the wire, so nothing posts these.
  CHNEVT_SHOBJECT_INIT = 33,
  CHNEVT_SHOBJECT_LOCK = 34,
  CHNEVT_SHFIELD_INIT = 35,
  CHNEVT_SHFIELD_CHANGED = 36,
  CHNEVT_SHOBJECT_NEW = 37,
  CHNEVT_SHOBJECT_GONE = 38,
  CHNEVT_SHFIELD_NEW = 39,
};
constexpr uint32_t kChnEvtCount = 40;

struct chnEvent;

/** The event lives until the handler returns; to keep it, move from it. A handler may process further events
 *  and may destroy the session. */
using chnEvtHandler = void (*)(chnEvtId id, chnEvent& event);

struct chnEvent {
  chnEvtId id = CHNEVT_NONE;
  uint32_t retryCount = 0;               // for the API layer, when it holds the event back
  chnEvtHandler retryHandler = nullptr;  // likewise
  chnPayload payload;

  /** Empties the record for another event, as a new one would come; only a line's text keeps its room. */
  void Clear() {
    id = CHNEVT_NONE;
    retryCount = 0;
    retryHandler = nullptr;
    if (chnGroupData* line = std::get_if<chnGroupData>(&payload)) {
      static_cast<chnGroupLine&>(*line) = {};
      line->bytes.clear();
    } else {
      payload.emplace<std::monostate>();
    }
  }

  /** The payload, whose type follows from the id (chnpayload.h). */
  template <class Payload>
  Payload& as() {
    return std::get<Payload>(payload);
  }
  template <class Payload>
  const Payload& as() const {
    return std::get<Payload>(payload);
  }
};

/** In place of a network session's handle: every session, in slot order. */
constexpr CSHandle kAllSessions = -1;

/** Appends a handler to the id's list; null empties the list. Returns 0, or -1 for a bad handle or id. */
int32_t chnEvtSetHandler(CSHandle session, uint32_t id, chnEvtHandler handler);

/** Lets the id's handlers be called; events of other ids are consumed silently.
 *  Returns whether it was active already, or -1 for a bad handle or id. */
int32_t chnEvtActivate(CSHandle session, uint32_t id);

/** Polls the session until a poll brings no event, at most budget + 1 times, and queues the events.
 *  Returns the number of polls that brought any, or -1 for a bad handle. With `drained`, also tells there
 *  what chnEvtDrained would answer next. */
int32_t chnEvtReceive(CSHandle session, int32_t budget, bool* drained = nullptr);

/** Whether each session's latest poll emptied its socket and all that it read has become events: receiving
 *  again at once would find nothing but what has arrived in the meantime. */
bool chnEvtDrained(CSHandle session);

/** Hands the oldest queued event (of each session, for kAllSessions) to its handlers.
 *  Returns the number of events processed, or -1 for a bad handle. */
int32_t chnEvtProcess(CSHandle session);

}  // namespace korvo
