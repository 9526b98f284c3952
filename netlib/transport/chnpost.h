// Posting internal events. Those that only one parser posts are built there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "netlib/transport/chnsession.h"

namespace korvo {

inline std::unique_ptr<chnEvent> chnsessTakeRecord(std::vector<std::unique_ptr<chnEvent>>& preferred,
                                                   std::vector<std::unique_ptr<chnEvent>>& other) {
  std::vector<std::unique_ptr<chnEvent>>& spare = preferred.empty() ? other : preferred;
  if (spare.empty()) return std::make_unique<chnEvent>();
  std::unique_ptr<chnEvent> record = std::move(spare.back());
  spare.pop_back();
  return record;
}

/** Queues an event of the id in a record that a handled event left, emptied, or in a new one; with `kLine`,
 *  one whose text has kept its room where there is one. The caller sets the payload. */
template <bool kLine = false>
chnEvent& chnsessQueueEvent(chnsessSession& session, chnEvtId id) {
  chnEvtTable& events = session.events;
  std::unique_ptr<chnEvent>& slot = events.queue.Push();
  slot = kLine ? chnsessTakeRecord(events.spareLines, events.spareRecords)
               : chnsessTakeRecord(events.spareRecords, events.spareLines);
  slot->id = id;
  return *slot;
}

template <class Payload>
void chnsessAddEvent(chnsessSession& session, chnEvtId id, Payload payload) {
  chnsessQueueEvent(session, id).payload = std::move(payload);
}

/** Queues a CHNEVT_GROUP_DATA, whose new payload the caller fills in place. Its text is empty, in the room of
 *  an earlier line's where one was kept. */
inline chnGroupData& chnsessAddGroupData(chnsessSession& session) {
  chnPayload& payload = chnsessQueueEvent<true>(session, CHNEVT_GROUP_DATA).payload;
  if (chnGroupData* line = std::get_if<chnGroupData>(&payload)) return *line;
  return payload.emplace<chnGroupData>();
}

// ---- Sessions and scenes ----

/** Ends the session for good: it drops its connection and queues, and reports its loss, after which our own
 *  chat that was still under way comes back as undelivered. A later end changes nothing. A login that the
 * server turns away (`kChnUnknownId`) ends it as a loss too; one whose connection fails reports nothing,
 * since its request times out. */
void chnsessEnd(chnsessSession& session, int32_t error, chTick now);
void chnsessEvtSessionOpen(chnsessSession& session, CSHandle context, int32_t error = 0);

/** `request` is the PKT_AUTH_URL that is answered or refused. */
void chnsessEvtAuthUrl(chnsessSession& session, std::string_view request, std::string_view url,
                       int32_t error = 0);

void chnsessEvtSceneOpen(const chnsessScene& scene, CSHandle context, int32_t error = 0);
void chnsessEvtMotionName(const chnsessScene& scene, CSHandle context, std::string_view name,
                          int32_t error = 0);

// ---- Avatars ----

/** Announces the avatar, and then the memberships that were held for it. */
void chnavEvtAvatarNew(const chnsessScene& scene, chnavAvatar& avatar, uint32_t sceneAvatarCount = 0);
void chnavEvtHeldMemberships(const chnsessScene& scene, chnavAvatar& avatar);
void chnavEvtAvatarGone(const chnsessScene& scene, const chnavAvatar& avatar, uint32_t sceneAvatarCount = 0);
void chnavEvtAvatarUpdate(const chnsessScene& scene, const chnavAvatar& avatar);
void chnavEvtAvatarMoved(const chnsessScene& scene, const chnavAvatar& avatar);

// The answers to chnavReqAttributes.
void chnavEvtPosition(const chnsessScene& scene, const chnavAvatar& avatar, CSHandle context,
                      int32_t error = 0);
void chnavEvtMotion(const chnsessScene& scene, const chnavAvatar& avatar, std::string_view name,
                    int32_t error = 0);
void chnavEvtDefinition(const chnsessScene& scene, const chnavAvatar& avatar, std::string_view definition,
                        int32_t error = 0);
void chnavEvtPublicInfo(const chnsessScene& scene, const chnavAvatar& avatar, std::string binaryCard,
                        int32_t error = 0);
void chnavEvtIpAddress(const chnsessScene& scene, const chnavAvatar& avatar, int32_t error = 0);

// ---- Peers ----

void chnchatEvtRing(chnsessSession& session, uint32_t callerId, uint16_t parameter, uint32_t remoteCallId,
                    uint32_t sceneId, os::Address from);
void chnchatEvtCallReply(chnsessSession& session, uint32_t senderId, uint32_t remoteCallId,
                         uint32_t ownCallId, uint16_t answer);
void chnchatEvtHangup(chnsessSession& session, uint32_t senderId, uint32_t remoteCallId);
void chnchatEvtData(const chnsessScene& scene, uint32_t senderId, uint32_t ownCallId, uint8_t kind,
                    std::string_view bytes, bool undelivered = false);

}  // namespace korvo
