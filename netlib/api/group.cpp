// A group's life and its members, and what the host reads of them.
#include "netlib/api/group.h"

#include "netlib/api/call.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

// The count is refreshed first, so that handlers read a figure that fits the change. The former
// eventMember is put back, not cleared, because these events can nest: if a handler for A's
// joining makes B leave, B is named during the inner event and A again after it.
bool RaiseAboutMember(CSGrp& group, CSHandle avatar, CSEvtCode code, int32_t value) {
  group.memberCount = static_cast<uint16_t>(group.members.Count());
  const CSHandle outerMember = std::exchange(group.eventMember, avatar);
  chiRaiseEvent(group, code, value);
  group.eventMember = outerMember;
  return group.alive;
}

}  // namespace

void CSGrp::SetDescription(const char* text) {
  description = csosStrdup(text);
  // An empty text counts as a known description; only null makes it unknown.
  descriptionKnown = text != nullptr;
}

CSGrp* chiChatGrpCreate(CSSession& session, const char* topic, const char* description) {
  CSGrp* group = session.groups.Create(&session);
  if (group == nullptr) {
    chiReportError(session, __func__, CSErrNoMemory);
    return nullptr;
  }
  group->topic = topic;
  group->SetDescription(description);
  return group;
}

// The group is destroyed last, so handlers of the pre-delete event can still read it through its
// handle.
void chiGrpDelete(CSGrp& group, chiDeleter deleter) {
  group.request.Cancel();
  chiAnnounceDelete(group, deleter, CSEvtGrpPreDelete);
  group.session->groups.Destroy(group);
}

void chiGrpDeleteAll(CSSession& session) {
  for (CSGrp& group : session.groups) chiGrpDelete(group, chiDeleter::kLibrary);
}

bool chiGrpAddMember(CSGrp& group, CSHandle avatar, CSEvtCode code, int32_t value) {
  // An avatar that is already a member is not listed twice and keeps its seen mark, even a false
  // one, but the event is raised all the same. A new member starts out as seen.
  if (group.memberSeen.emplace(avatar, true).second) group.members.Append(avatar);
  return RaiseAboutMember(group, avatar, code, value);
}

bool chiGrpMemberLeft(CSGrp& group, CSHandle avatar) {
  if (group.memberSeen.erase(avatar) == 0) return group.alive;
  // The avatar is out of both the list and the map before the event, so handlers already see the
  // group without it.
  group.members.Remove(avatar);
  return RaiseAboutMember(group, avatar, CSEvtGrpMemberLeft, 0);
}

bool chiGrpLoseMember(CSGrp& group, CSHandle avatar) {
  // The order of the tests matters. A stranger's departure must not delete a group that merely has
  // no members yet, and the members may be looked at only if the handlers left the group alive.
  if (group.HasMember(avatar) && chiGrpMemberLeft(group, avatar) && group.members.Empty()) {
    chiGrpDelete(group, chiDeleter::kLibrary);
  }
  return group.alive;
}

void chiGrpForgetOthers(CSGrp& group, CSHandle own) {
  // Asked before the clearing wipes out the answer. If the own avatar is no member, the group
  // stays, empty and with a count of 0.
  const bool stays = group.HasMember(own);
  group.members.Clear();
  group.memberSeen.clear();
  if (stays) {
    group.memberSeen.emplace(own, true);
    group.members.Append(own);
  }
  group.memberCount = static_cast<uint16_t>(group.members.Count());
}

// Starts a comparison with a new member list; chiGrpDropUnseenMembers ends it. If members 1, 2 and
// 3 are cleared here and 1 and 3 are marked again in between, 2 is the one to go.
void chiGrpClearSeenMarks(CSGrp& group) {
  for (auto& [avatar, seen] : group.memberSeen) seen = false;
}

bool chiGrpDropUnseenMembers(CSGrp& group) {
  // Listed first, because a handler may change the members and their marks.
  std::vector<CSHandle> unseen;
  for (const CSHandle avatar : group.members) {
    // The subscript would insert a missing avatar, so this leans on the list and the map holding
    // the same avatars.
    if (!group.memberSeen[avatar]) unseen.push_back(avatar);
  }
  for (const CSHandle avatar : unseen) {
    // A member that an earlier handler has already removed passes without a second event. False
    // means that the group is gone, be it through a handler or the loss of its last member.
    if (!chiGrpLoseMember(group, avatar)) break;
  }
  return group.alive;
}

void chiGrpRemoveAvatar(const CSAvatar& avatar) {
  for (CSGrp& group : avatar.session->groups) chiGrpLoseMember(group, avatar.handle);
}

bool chiGrpDeliver(CSGrp& group, CSHandle sender, chString text, uint32_t flags) {
  // Kept in the group because csGrpGetInText hands out a pointer into it, which is good only until
  // the next line arrives.
  group.inText = std::move(text);
  return chiGrpRaiseData(group, sender, flags);
}

}  // namespace korvo

using namespace korvo;

void csGrpDelete(CSHandle handle) {
  // The lock is held until the deletion is complete, the handlers of the pre-delete event
  // included.
  if (const chiCall<CSGrp> group{handle}) chiGrpDelete(*group, chiDeleter::kUser);
}

uint16_t csGrpGetCount(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->groups.Count() : kBadCount;
}

void csGrpResetIter(CSHandle handle) {
  if (const chiCall<CSSession> session{handle}) session->groups.ResetIter();
}

CSHandle csGrpGetNext(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->groups.GetNext() : CSNoHandle;
}

void csGrpSetOptResponse(CSHandle handle, int32_t atOnce) {
  if (const chiCall<CSSession> session{handle}) session.SetSwitch(&CSSession::groupEchoAtOnce, atOnce);
}

int32_t csGrpGetState(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->state : CSGrpBadHandle;
}

int32_t csGrpGetPendingRequest(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->PendingRequest() : CSGrpRequestNone;
}

const char* csGrpGetTopic(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->topic.c_str() : nullptr;
}

const char* csGrpGetDescription(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  if (!group) return nullptr;
  if (group->descriptionKnown) return group->description.c_str();
  // Null thus has two causes: a bad handle, which is reported, and a description not yet received,
  // which only sets the last error and raises no event.
  group.FailQuietly(CSErrNotReceived);
  return nullptr;
}

int32_t csGrpGetAccessType(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? static_cast<int32_t>(group->access) : 0;
}

uint16_t csGrpGetMemberCount(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->memberCount : kBadCount;
}

// The position belongs to the group, not to the caller, so two walks over the same group disturb
// each other.
void csGrpResetMemberIter(CSHandle handle) {
  if (const chiCall<CSGrp> group{handle}) group->members.Rewind();
}

CSHandle csGrpGetNextMember(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  const CSHandle* member = group ? group->members.Next() : nullptr;
  // CSNoHandle marks the end of the walk as well as a bad handle.
  return member != nullptr ? *member : CSNoHandle;
}

// Reads the same field as csGrpGetMemberLeft; the event being raised tells which of the two is
// meant. Outside such an event there is nobody to name.
CSHandle csGrpGetMemberJoined(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->eventMember : CSNoHandle;
}

CSHandle csGrpGetMemberLeft(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->eventMember : CSNoHandle;
}

void csGrpSetOutText(CSHandle handle, const char* text) {
  // Into the buffer that the last line used: a line is set for every line that is sent. No text of the host's
  // lies in it, for the out text is never handed out.
  const chiCall<CSGrp> group{handle};
  if (!group) return;
  group->outText.clear();
  // Null leaves the out text empty.
  if (text != nullptr) group->outText.append(text);
}

const char* csGrpGetInText(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->inText.c_str() : nullptr;
}

CSHandle csGrpGetInMember(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  return group ? group->inMember : CSNoHandle;
}

int32_t csGrpIsWhisper(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  // Has three results: 1, 0, and -1 for a bad handle, so a test for non-zero alone would take a
  // bad handle for a whisper.
  return group ? int32_t{group->inWhisper} : kFailed;
}
