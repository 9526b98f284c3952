// What each internal event carries.
//
// `session` is the network session's handle. `context` is the handle that the API layer gave with the
// request. `error` is 0 or a chnErr. A text that was absent is empty. Texts are the bytes as received, so
// one may hold a NUL (nicknames end in one): read it through c_str() where a C text is meant.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/packet.h"

namespace korvo {

// ---- Sessions and scenes ----

/** CHNEVT_SESSION_LOST */
struct chnSessionLost {
  int32_t error = 0;
  CSHandle session = 0;
};

/** CHNEVT_AUTH_URL */
struct chnAuthUrl {
  int32_t error = 0;
  CSHandle session = 0;
  std::string request;
  std::string url;
};

/** CHNEVT_SESSION_OPEN */
struct chnSessionOpen {
  int32_t error = 0;
  CSHandle context = 0;
  uint32_t serverSessionId = 0;
};

/** CHNEVT_SCENE_OPEN */
struct chnSceneOpen {
  int32_t error = 0;
  CSHandle context = 0;
  uint32_t sceneId = 0;
  uint32_t avatarId = 0;  // of the own avatar
};

struct chnSceneEntry {
  uint32_t avatarCount = 0;
  uint32_t sceneId = 0;
  std::string name;
};
using chnEvtSceneList = std::vector<chnSceneEntry>;

/** One part of a list that the session asked for: how many entries the whole list has, and these. */
template <class Entry>
struct chnListPart {
  int32_t error = 0;
  CSHandle context = 0;
  uint32_t total = 0;
  std::vector<Entry> entries;
};

/** CHNEVT_SCENE_LIST */
using chnSceneListPart = chnListPart<chnSceneEntry>;

/** CHNEVT_MOTION_NAME (the motion name) and CHNEVT_SCENE_URL (the URL). */
struct chnSceneText {
  int32_t error = 0;
  CSHandle session = 0;
  CSHandle context = 0;
  uint32_t sceneId = 0;
  std::string text;
};

enum chnHubKind : int32_t {
  NRP_KTEOTHER = 0,
  NRP_KTEERROR = 1,
  NRP_KTEINFO = 2,
  NRP_KTEWARNING = 3,
  NRP_KTESTANDALONE = 4,
};

/** CHNEVT_HUB_MESSAGE */
struct chnHubMessage {
  CSHandle session = 0;
  chnHubKind kind = NRP_KTEOTHER;
  std::string text;  // its last byte is a NUL
};

// ---- Avatars ----

/** Names the avatar that an event is about. */
struct chnAvatarRef {
  CSHandle session = 0;
  CSHandle handle = 0;  // as given to chnavSetAvatarHandle; 0 until then
  uint32_t sceneId = 0;
  uint32_t avatarId = 0;
};

/** A place in scene units, and a rotation about an axis in radians. */
struct chnPose {
  float x = 0, y = 0, z = 0;
  float axisX = 0, axisY = 0, axisZ = 0;
  float angle = 0;
};

/** CHNEVT_AVATAR_NEW */
struct chnAvatarNew {
  chnAvatarRef avatar;
  uint32_t address = 0;
  uint32_t sceneAvatarCount = 0;  // 0 when not known
  std::string nickname;
};

/** CHNEVT_AVATAR_GONE */
struct chnAvatarGone {
  chnAvatarRef avatar;
  uint32_t sceneAvatarCount = 0;  // 0 when not known
};

/** CHNEVT_AVATAR_UPDATE, CHNEVT_AVATAR_MOVED, and CHNEVT_POSITION (whose handle is the request's context). */
struct chnAvatarPose {
  chnAvatarRef avatar;
  int32_t error = 0;
  chnPose pose;
};

/** CHNEVT_MOTION (the motion name), CHNEVT_DEFINITION (ends in a NUL unless empty) and CHNEVT_PUBLIC_INFO
 *  (a binary card). */
struct chnAvatarBytes {
  chnAvatarRef avatar;
  int32_t error = 0;
  std::string bytes;
};

/** CHNEVT_IP_ADDRESS */
struct chnAvatarAddress {
  chnAvatarRef avatar;
  int32_t error = 0;
  uint32_t address = 0;
};

struct chnAvatarEntry {
  uint32_t avatarId = 0;
  std::string nickname;
};
using chnEvtAvatarList = std::vector<chnAvatarEntry>;

/** CHNEVT_AVATAR_LIST: one part of the list. */
struct chnAvatarListPart {
  int32_t error = 0;
  CSHandle context = 0;
  uint32_t sceneId = 0;
  uint32_t total = 0;
  uint32_t skipped = 0;  // ignored avatars: not among the entries, but counted in the total
  chnEvtAvatarList entries;
};

// ---- Groups ----

/** CHNEVT_GROUP_START */
struct chnGroupStart {
  int32_t result = 0;  // 1 created, 0 joined an existing group, or a chnErr
  CSHandle context = 0;
  uint32_t groupId = 0;
  uint32_t access = 0;
};

/** CHNEVT_GROUP_JOIN */
struct chnGroupJoin {
  CSHandle context = 0;
  int32_t error = 0;
  uint32_t groupId = 0;
  uint32_t access = 0;
};

struct chnGroupEntry {
  uint32_t groupId = 0;
  uint32_t secondWord = 0;
  uint32_t memberCount = 0;
  std::string topic;
};
using chnEvtGroupList = std::vector<chnGroupEntry>;

/** CHNEVT_GROUP_LIST */
using chnGroupListPart = chnListPart<chnGroupEntry>;

struct chnMemberEntry {
  uint32_t avatarId = 0;
  uint32_t secondWord = 0;
};
using chnEvtMemberList = std::vector<chnMemberEntry>;

/** CHNEVT_MEMBER_LIST: one part of the list. */
struct chnMemberListPart {
  int32_t error = 0;
  CSHandle context = 0;
  uint32_t groupId = 0;
  uint32_t total = 0;
  uint32_t skipped = 0;  // unknown or ignored avatars: not among the entries, but counted in the total
  chnEvtMemberList entries;
};

/** CHNEVT_GROUP_DESCRIPTION */
struct chnGroupDescription {
  CSHandle context = 0;
  int32_t error = 0;
  uint32_t groupId = 0;
  std::array<uint32_t, 7> words{};
  std::string firstText;
  std::string description;

  static constexpr size_t kMemberCountWord = 4;
  uint32_t memberCount() const { return words[kMemberCountWord]; }
};

// The flags of chnGroupData.
constexpr uint32_t kGroupDataFromOther = 1;
constexpr uint32_t kGroupDataAlt = 2;
constexpr uint32_t kGroupDataWhisper = 4;
constexpr uint32_t kGroupDataUndelivered = 8;

/** What a line tells besides its bytes. */
struct chnGroupLine {
  CSHandle session = 0;
  uint32_t groupId = 0;
  uint32_t senderId = 0;
  uint32_t flags = 0;
  uint8_t kind = kDataKindText;
};

/** CHNEVT_GROUP_DATA */
struct chnGroupData : chnGroupLine {
  std::string bytes;  // text ends in a NUL unless empty
};

/** CHNEVT_GROUP_MEMBERS */
struct chnGroupMember {
  CSHandle session = 0;
  uint32_t groupId = 0;
  uint32_t avatarId = 0;
  uint32_t thirdWord = 0;
  bool joined = false;
};

/** CHNEVT_GROUP_NEW */
struct chnGroupNew {
  CSHandle session = 0;
  uint32_t secondWord = 0;
  uint32_t groupId = 0;
  uint32_t access = 0;
  std::string topic;
  std::string description;
};

/** CHNEVT_GROUP_GONE */
struct chnGroupGone {
  CSHandle session = 0;
  uint32_t secondWord = 0;
  uint32_t groupId = 0;
};

// ---- Peers ----

// The answers to a call.
constexpr uint16_t kAnswerAccept = 1;
constexpr uint16_t kAnswerDeny = 2;
constexpr uint16_t kAnswerLater = 3;

/** CHNEVT_PEER_CALL_REPLY */
struct chnPeerCallReply {
  CSHandle session = 0;
  uint32_t senderId = 0;
  uint32_t remoteCallId = 0;
  uint32_t ownCallId = 0;  // as the sender claims: check that the sender is that call's partner
  uint16_t answer = 0;
};

/** CHNEVT_PEER_RING */
struct chnPeerRing {
  CSHandle session = 0;
  uint32_t senderId = 0;
  uint16_t parameter = 0;
  uint32_t remoteCallId = 0;
  uint32_t sceneId = 0;
  uint32_t address = 0;  // where the call came from; all ones when it was relayed
};

/** CHNEVT_PEER_HANGUP */
struct chnPeerHangup {
  CSHandle session = 0;
  uint32_t senderId = 0;
  uint32_t remoteCallId = 0;
};

/** CHNEVT_PEER_DATA */
struct chnPeerData {
  CSHandle session = 0;
  uint32_t senderId = 0;
  uint32_t ownCallId = 0;    // as the sender claims: check that the sender is that call's partner
  bool echo = false;         // our own data, replayed once the partner has acknowledged them
  bool undelivered = false;  // our own text, replayed as it was given up unacknowledged
  uint8_t kind = kDataKindText;
  std::string bytes;  // text ends in a NUL unless empty
};

// ---- Shared objects ----

/** CHNEVT_SHOBJECT_INIT */
struct chnShObjectInit {
  int32_t result = 0;  // 0 or 1, or a chnErr
  CSHandle context = 0;
  uint32_t objectId = 0;
  uint32_t lifetime = 0;
  bool bound = false;
};

/** CHNEVT_SHOBJECT_LOCK */
struct chnShObjectLock {
  int32_t result = 0;  // 0 ours, 1 held by the owner, or a chnErr
  CSHandle context = 0;
  uint32_t ownerId = 0;
};

/** CHNEVT_SHFIELD_INIT */
struct chnShFieldInit {
  int32_t result = 0;  // 0 new, 1 it existed, or a chnErr
  CSHandle context = 0;
  uint32_t objectId = 0;
  uint32_t fieldId = 0;
  uint32_t sequence = 0;
  std::string value;
};

/** CHNEVT_SHFIELD_CHANGED and CHNEVT_SHFIELD_NEW (which alone has a name). */
struct chnShFieldValue {
  CSHandle session = 0;
  uint32_t objectId = 0;
  uint32_t fieldId = 0;
  uint32_t avatarId = 0;  // who changed or created it
  uint32_t sequence = 0;
  std::string name;
  std::string value;
};

/** CHNEVT_SHOBJECT_NEW */
struct chnShObjectNew {
  CSHandle session = 0;
  uint32_t parentId = 0;
  uint32_t objectId = 0;
  uint32_t creatorId = 0;
  uint32_t lifetime = 0;
  bool bound = false;
  std::string name;
};

/** CHNEVT_SHOBJECT_GONE */
struct chnShObjectGone {
  CSHandle session = 0;
  uint32_t objectId = 0;
};

using chnPayload =
    std::variant<std::monostate, chnSessionLost, chnAuthUrl, chnSessionOpen, chnSceneOpen, chnSceneListPart,
                 chnSceneText, chnHubMessage, chnAvatarNew, chnAvatarGone, chnAvatarPose, chnAvatarBytes,
                 chnAvatarAddress, chnAvatarListPart, chnGroupStart, chnGroupJoin, chnGroupListPart,
                 chnMemberListPart, chnGroupDescription, chnGroupData, chnGroupMember, chnGroupNew,
                 chnGroupGone, chnPeerCallReply, chnPeerRing, chnPeerHangup, chnPeerData, chnShObjectInit,
                 chnShObjectLock, chnShFieldInit, chnShFieldValue, chnShObjectNew, chnShObjectGone>;

}  // namespace korvo
