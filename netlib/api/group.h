#pragma once

#include <unordered_map>

#include "netlib/api/events.h"
#include "netlib/api/request.h"
#include "netlib/transport/chlist.h"
#include "netlib/transport/chstring.h"

namespace korvo {

struct CSAvatar;

using chiGrpMemberList = chList<CSHandle>;

/** A named conversation in the current scene. */
struct CSGrp : CSObjectHeader {
  static constexpr CSHandleType kType = CSHandleType::kGroup;

  CSGrpRequest PendingRequest() const { return request.Pending() ? requestKind : CSGrpRequestNone; }
  bool HasMember(CSHandle avatar) const { return memberSeen.contains(avatar); }

  /** `text` may be null, which is no description. */
  void SetDescription(const char* text);

  uint32_t id = 0;  // until the server names it
  CSGrpState state = CSGrpNew;
  uint32_t access = 0;
  chString topic;
  chString description;
  bool descriptionKnown = false;
  bool listed = true;  // in the latest group list

  chiRequest request;
  CSGrpRequest requestKind = CSGrpRequestNone;
  int32_t resendCount = 0;  // over the group's whole life

  chiGrpMemberList members;                       // avatars, in the order they joined
  std::unordered_map<CSHandle, bool> memberSeen;  // the same, and whether the latest member list named them
  uint16_t memberCount = 0;                       // the server's figure while we are not a member
  CSHandle eventMember = CSNoHandle;              // who joined or left, while that event is raised

  chString outText;
  chString inText;
  CSHandle inMember = CSNoHandle;
  bool inWhisper = false;
};

/** Null, with the error reported on the session, when there is no room. */
CSGrp* chiChatGrpCreate(CSSession& session, const char* topic, const char* description);
void chiGrpDelete(CSGrp& group, chiDeleter deleter);
void chiGrpDeleteAll(CSSession& session);

// Those that return a bool tell whether the group is still there.

/** Makes the avatar a member unless it is one, and raises `code` about it. */
bool chiGrpAddMember(CSGrp& group, CSHandle avatar, CSEvtCode code = CSEvtGrpMemberJoined, int32_t value = 0);

/** Removes a member with CSEvtGrpMemberLeft. Does nothing for anybody else. */
bool chiGrpMemberLeft(CSGrp& group, CSHandle avatar);

/** The same, and deletes the group if that was its last member. */
bool chiGrpLoseMember(CSGrp& group, CSHandle avatar);

/** Keeps only the own avatar as a member, and raises nothing: the server that knew the others is gone. */
void chiGrpForgetOthers(CSGrp& group, CSHandle own);
void chiGrpClearSeenMarks(CSGrp& group);
bool chiGrpDropUnseenMembers(CSGrp& group);

/** Takes a departing avatar out of every group. */
void chiGrpRemoveAvatar(const CSAvatar& avatar);

/** Raises CSEvtGrpData for the line that the in text holds. `flags` are CSGrpDataFlags. */
inline bool chiGrpRaiseData(CSGrp& group, CSHandle sender, uint32_t flags) {
  group.inMember = sender;
  group.inWhisper = (flags & CSGrpDataWhisper) != 0;
  return chiRaiseEvent(group, CSEvtGrpData, static_cast<int32_t>(flags));
}

/** Stores a line of chat and raises CSEvtGrpData. */
bool chiGrpDeliver(CSGrp& group, CSHandle sender, chString text, uint32_t flags);
/** The same for a line as it has come in, which every line of chat passes: its lines are normalised into the
 *  group's own buffer. */
inline bool chiGrpDeliverLines(CSGrp& group, CSHandle sender, std::string_view received, uint32_t flags) {
  csosNormalizeLines(received, group.inText);
  return chiGrpRaiseData(group, sender, flags);
}

}  // namespace korvo
