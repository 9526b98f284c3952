#include "netlib/transport/chngrp.h"

#include "netlib/transport/chibuild.h"
#include "netlib/transport/chnpost.h"

namespace korvo {
namespace {

// A join whose access has neither of these bits cannot be told from a leave when it is cancelled.
constexpr uint32_t kJoinAccessBits = 3;
constexpr uint32_t kLeaveAccess = 0;

template <class Operation>
int32_t WithGroupScene(CSHandle session, uint32_t key, Operation operation) {
  return WithScene(session, key, kChnFailure, operation);
}

int32_t Query(CSHandle session, uint32_t key, chnSubType kind, uint32_t groupId, CSHandle context) {
  return WithGroupScene(session, key,
                        [&](chnsessScene& scene) { chibuildGroupQuery(scene, kind, groupId, context); });
}

int32_t CancelQuery(CSHandle session, uint32_t key, chnSubType kind, uint32_t groupId) {
  return WithGroupScene(session, key, [&](chnsessScene& scene) {
    chibuildCancel(scene.session, PKT_GROUP_QUERY, [&](chnRequestHead& head) {
      return head.id == scene.own.id && head.subType == kind &&
             (kind == kSubGroupList || head.rest.u32() == groupId);
    });
  });
}

bool CanHearWhispers(const chnavAvatar& member) {
  return member.attributesKnown() && (chnavIsRelayedClient(member) ||
                                      (member.addressed() && member.clientVersion >= kClientVersionSignals));
}

}  // namespace

int32_t chngrpReqStart(CSHandle session, uint32_t key, CSHandle group, uint32_t access,
                       std::string_view topic, std::string_view description) {
  return WithGroupScene(session, key, [&](chnsessScene& scene) {
    chngrpTakePart(scene);
    return chibuildGroupStart(scene, access, topic, description, group);
  });
}

int32_t chngrpCancelStart(CSHandle session, uint32_t key, CSHandle group) {
  return WithGroupScene(session, key, [&](chnsessScene& scene) {
    scene.session.pending.DropIf([&](const chnSendRecord& record) {
      return record.type() == PKT_GROUP_START && chnpackId(record.packet) == scene.own.id &&
             record.context == group;
    });
  });
}

int32_t chngrpReqJoin(CSHandle session, uint32_t key, uint32_t groupId, CSHandle group, uint32_t access) {
  return WithGroupScene(session, key, [&](chnsessScene& scene) {
    chngrpAddGroupId(scene, groupId);
    chibuildGroupJoin(scene, groupId, access, group);
  });
}

int32_t chngrpCancelJoin(CSHandle session, uint32_t key, uint32_t groupId) {
  return WithGroupScene(session, key, [&](chnsessScene& scene) {
    chibuildCancel(scene.session, PKT_GROUP_INFO, [&](chnRequestHead& head) {
      return head.id == scene.own.id && head.subType == kSubGroupJoin && head.rest.u32() == groupId &&
             (head.rest.u32() & kJoinAccessBits) != 0;
    });
  });
}

int32_t chngrpSndLeave(CSHandle session, uint32_t key, uint32_t groupId) {
  return WithGroupScene(session, key, [&](chnsessScene& scene) {
    if (scene.publicGroupId == groupId) scene.publicGroupId = 0;
    chibuildGroupJoin(scene, groupId, kLeaveAccess, 0);
  });
}

int32_t chngrpReqList(CSHandle session, uint32_t key, CSHandle context) {
  return Query(session, key, kSubGroupList, 0, context);
}

int32_t chngrpCancelList(CSHandle session, uint32_t key) {
  return CancelQuery(session, key, kSubGroupList, 0);
}

int32_t chngrpReqMemberList(CSHandle session, uint32_t key, uint32_t groupId, CSHandle group) {
  return Query(session, key, kSubMemberList, groupId, group);
}

int32_t chngrpCancelMemberList(CSHandle session, uint32_t key, uint32_t groupId) {
  return CancelQuery(session, key, kSubMemberList, groupId);
}

int32_t chngrpReqDescription(CSHandle session, uint32_t key, uint32_t groupId, CSHandle group) {
  return Query(session, key, kSubGroupDescription, groupId, group);
}

int32_t chngrpCancelDescription(CSHandle session, uint32_t key, uint32_t groupId) {
  return CancelQuery(session, key, kSubGroupDescription, groupId);
}

int32_t chngrpSndData(CSHandle session, uint32_t key, uint32_t groupId, uint8_t kind, std::string_view data) {
  return WithGroupScene(session, key,
                        [&](chnsessScene& scene) { return chibuildGroupData(scene, groupId, kind, data); });
}

int32_t chngrpSndWhisper(CSHandle session, uint32_t key, uint32_t avatarId, uint32_t groupId, uint8_t kind,
                         std::string_view data) {
  return WithAvatar(session, key, avatarId, kChnFailure, [&](chnsessScene& scene, chnavAvatar& member) {
    return CanHearWhispers(member) && chibuildGroupWhisper(scene, member, groupId, kind, data);
  });
}

int32_t chngrpGiveBack(CSHandle session, uint32_t ownId, uint32_t groupId, bool whisper,
                       std::string_view text) {
  return WithSession(session, [&](chnsessSession& owner) {
    chnGroupData& line = chnsessAddGroupData(owner);
    line.session = owner.handle;
    line.groupId = groupId;
    line.senderId = ownId;
    line.flags = kGroupDataUndelivered | (whisper ? kGroupDataWhisper : 0);
    chnpackSetData(kDataKindText, text, line.bytes);
  });
}

}  // namespace korvo
