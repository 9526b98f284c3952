// The chat-group back-end.
//
// A call returns 0, kChnBadSession, or kChnFailure when the scene is not found or nothing could be sent.
// `key` is a scene's id or the id of any avatar in it. Topics and descriptions are given without a NUL;
// data is sent exactly as given.
#pragma once

#include <cstdint>
#include <string_view>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/chnerr.h"

namespace korvo {

/** Starts a group, or joins the one with that topic; answered by CHNEVT_GROUP_START. */
int32_t chngrpReqStart(CSHandle session, uint32_t key, CSHandle group, uint32_t access,
                       std::string_view topic, std::string_view description);
int32_t chngrpCancelStart(CSHandle session, uint32_t key, CSHandle group);

/** Answered by CHNEVT_GROUP_JOIN. */
int32_t chngrpReqJoin(CSHandle session, uint32_t key, uint32_t groupId, CSHandle group, uint32_t access);
int32_t chngrpCancelJoin(CSHandle session, uint32_t key, uint32_t groupId);

int32_t chngrpSndLeave(CSHandle session, uint32_t key, uint32_t groupId);

/** Answered by one CHNEVT_GROUP_LIST for each part of the list. */
int32_t chngrpReqList(CSHandle session, uint32_t key, CSHandle context);
int32_t chngrpCancelList(CSHandle session, uint32_t key);

/** Answered by one CHNEVT_MEMBER_LIST for each part of the list. */
int32_t chngrpReqMemberList(CSHandle session, uint32_t key, uint32_t groupId, CSHandle group);
int32_t chngrpCancelMemberList(CSHandle session, uint32_t key, uint32_t groupId);

/** Answered by CHNEVT_GROUP_DESCRIPTION. */
int32_t chngrpReqDescription(CSHandle session, uint32_t key, uint32_t groupId, CSHandle group);
int32_t chngrpCancelDescription(CSHandle session, uint32_t key, uint32_t groupId);

/** Sends data to all members, cut to what one envelope holds. Once it is acknowledged it comes back as our
 * own CHNEVT_GROUP_DATA. */
int32_t chngrpSndData(CSHandle session, uint32_t key, uint32_t groupId, uint8_t kind, std::string_view data);

/** As chngrpSndData, to one member. kChnNoScene without the scene; kChnFailure also when the member cannot be
 *  reached yet or is too old a client for whispers. */
int32_t chngrpSndWhisper(CSHandle session, uint32_t key, uint32_t avatarId, uint32_t groupId, uint8_t kind,
                         std::string_view data);

/** Sends nothing, and gives our own text back as an envelope that is given up gives it: as CHNEVT_GROUP_DATA
 *  from `ownId`, undelivered, queued behind the news that has come. For a server that is lost. */
int32_t chngrpGiveBack(CSHandle session, uint32_t ownId, uint32_t groupId, bool whisper,
                       std::string_view text);

}  // namespace korvo
