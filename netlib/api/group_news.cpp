// What the server and the other members tell of groups.
#include "netlib/api/errors.h"
#include "netlib/api/library.h"
#include "netlib/api/routes.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

// Yields null when the handle finds no group or when the group has a different request pending.
// The answer handlers then drop the answer without an event, so one that nobody waits for any more
// changes nothing.
CSGrp* FindAwaiting(CSHandle handle, CSGrpRequest kind) {
  CSGrp* group = chiLookup<CSGrp>(handle);
  return group != nullptr && group->PendingRequest() == kind ? group : nullptr;
}

CSGrp* FindById(const CSSession& session, uint32_t id) {
  return session.groups.Find([id](const CSGrp& group) { return group.id == id; });
}

// The id alone is not enough, for a group that is merely known has one too. Lines and member
// notices are taken for joined groups only.
bool IsJoined(const CSGrp& group, uint32_t id) { return group.id == id && group.state == CSGrpJoined; }

// A group that the server will not speak of is taken to have ended.
void Refuse(CSGrp& group, CSEvtCode answer, int32_t error) {
  // Ended before the event goes out, because the host's handler may ask again at once and that new
  // request must not be the one finished here.
  group.request.Finish();
  if (!chiRaiseEvent(group, answer, chiAnswerValue(error, {{kChnRefusedNotFound, CSErrNoSuchGrp}}))) return;
  // With the marks cleared every member counts as unseen, so the next call empties the whole
  // group.
  chiGrpClearSeenMarks(group);
  chiGrpDropUnseenMembers(group);
}

// Access and state are set before the own avatar is added, so whatever the host is told by then
// finds the group joined. The answer code and value travel with that first member instead of being
// raised here.
void BecomeMember(CSGrp& group, uint32_t access, CSEvtCode answer, int32_t value) {
  group.access = access;
  group.state = CSGrpJoined;
  chiGrpAddMember(group, group.session->myAvatar->handle, answer, value);
}

void chiGrpRcvStart(const chnGroupStart& answer) {
  CSGrp* group = FindAwaiting(answer.context, CSGrpRequestStart);
  if (group == nullptr) return;
  group->request.Finish();
  // Both 0 and 1 count as success. The number is passed on as the event's value, so the host can
  // tell the two apart.
  if (answer.result == 0 || answer.result == 1) {
    group->id = answer.groupId;
    return BecomeMember(*group, answer.access, CSEvtGrpStart, answer.result);
  }
  // The refusal proves that the group exists, and CSGrpKnown is the state from which csGrpReqJoin
  // lets the host go on.
  if (answer.result == kChnRefusedExists) group->state = CSGrpKnown;
  chiRaiseEvent(*group, CSEvtGrpStart,
                chiAnswerValue(answer.result, {{kChnRefusedExists, CSErrGrpStartRefused}}));
}

void chiGrpRcvJoin(const chnGroupJoin& answer) {
  CSGrp* group = FindAwaiting(answer.context, CSGrpRequestJoin);
  if (group == nullptr) return;
  if (answer.error != kChnOk) return Refuse(*group, CSEvtGrpJoin, answer.error);
  group->request.Finish();
  BecomeMember(*group, answer.access, CSEvtGrpJoin, 0);
}

bool TakeGroupEntry(CSSession& session, const chnGroupEntry& entry) {
  const char* topic = entry.topic.c_str();
  CSGrp* group = session.groups.Find([&](const CSGrp& known) {
    // The topic counts only for a group without an id, such as one whose start is still
    // unanswered. An entry with id 7 and topic "Lobby" matches a group with id 0 and that topic,
    // but not a "Lobby" with id 9, beside which a second group is created.
    return known.id == entry.groupId || (known.id == 0 && known.topic == topic);
  });
  if (group == nullptr) group = chiChatGrpCreate(session, topic, nullptr);
  if (group == nullptr) return false;

  // Spares the group when chiGrpRcvList deletes whatever the finished list has not named.
  group->listed = true;
  group->memberCount = static_cast<uint16_t>(entry.memberCount);
  // A group that has its id already gets no second event and keeps its state, so a list does not
  // turn a joined group back into a known one.
  if (group->id == 0) {
    group->id = entry.groupId;
    group->state = CSGrpKnown;
    chiRaiseEvent(*group, CSEvtGrpNew);
  }
  return true;
}

// Nothing is deleted until chiSessionTakeListPart hands back a session. Sweeping after an earlier
// part would remove groups that a later part still names.
void chiGrpRcvList(const chnGroupListPart& part) {
  CSSession* session =
      chiSessionTakeListPart(part, &CSSession::groupListRequest, CSEvtGrpList, TakeGroupEntry);
  if (session == nullptr) return;
  for (CSGrp& group : session->groups) {
    // Without this check the loop would go on to delete groups that are alive but wait to be
    // marked by the new list.
    if (session->groupListRequest.Pending()) break;  // a handler has asked again, which cleared the marks
    if (!group.listed) chiGrpDelete(group, chiDeleter::kLibrary);
  }
  chiRaiseEvent(*session, CSEvtGrpList);
}

// False comes only from a failed chiGrpAddMember. An entry for an avatar that the session does not
// know is passed over, and the rest of the part is still taken.
bool TakeMemberEntry(CSGrp& group, const chnMemberEntry& entry) {
  const CSAvatar* avatar = chiAvatarFind(*group.session, entry.avatarId);
  if (avatar == nullptr) return true;  // it has left since the part arrived
  if (!group.HasMember(avatar->handle)) return chiGrpAddMember(group, avatar->handle);
  group.memberSeen[avatar->handle] = true;
  return true;
}

void chiGrpRcvMemberList(const chnMemberListPart& part) {
  CSGrp* group = FindAwaiting(part.context, CSGrpRequestMemberList);
  if (group == nullptr) return;
  if (part.error != kChnOk) return Refuse(*group, CSEvtGrpMemberList, part.error);
  const auto take = [group](const chnMemberEntry& entry) { return TakeMemberEntry(*group, entry); };
  if (!group->request.TakeListPart(part.entries, part.skipped, part.total, take)) return;
  // Unseen members go before the count is taken: if A, B and C are members and the list names A
  // and C, B is dropped and the count becomes 2. Entries passed over for want of an avatar are not
  // counted.
  if (!chiGrpDropUnseenMembers(*group)) return;
  group->memberCount = static_cast<uint16_t>(group->members.Count());
  chiRaiseEvent(*group, CSEvtGrpMemberList);
}

void chiGrpRcvDescription(const chnGroupDescription& answer) {
  CSGrp* group = FindAwaiting(answer.context, CSGrpRequestDescription);
  if (group == nullptr) return;
  if (answer.error != kChnOk) return Refuse(*group, CSEvtGrpDescription, answer.error);
  group->request.Finish();
  group->memberCount = static_cast<uint16_t>(answer.memberCount());
  group->SetDescription(answer.description.c_str());
  chiRaiseEvent(*group, CSEvtGrpDescription);
}

void chiGrpRcvData(chnEvtId, chnEvent& event) {
  const chnGroupData& line = event.as<chnGroupData>();
  CSSession* session = chiSessionOfNet(line.session);
  if (session == nullptr) return;
  const CSAvatar* sender = chiAvatarFind(*session, line.senderId);
  // A line can arrive ahead of the news of its sender. It is then held under the sender's id
  // together with this function, which is why this handler takes the raw event and not the
  // payload.
  if (sender == nullptr) return session->deferred.HoldFrom(line.senderId, event, chiGrpRcvData);

  // Say has shown the own line already if groupEchoAtOnce is set, so the server's copy is dropped.
  // A line flagged as undelivered is still passed on.
  const bool shownAlready =
      sender == session->myAvatar && session->groupEchoAtOnce && !(line.flags & kGroupDataUndelivered);
  for (CSGrp& group : session->groups) {
    if (!IsJoined(group, line.groupId) || sender->departing) continue;
    // A line from somebody who is not on the list shows that the member news was missed, so the
    // sender is added before the words are delivered.
    if (!group.HasMember(sender->handle) && !chiGrpAddMember(group, sender->handle)) return;
    if (!shownAlready) chiGrpDeliverLines(group, sender->handle, line.bytes, line.flags);
  }
}

// With memberSync, a member already listed is first taken out and then added again. A departing
// avatar is not added.
void TakeJoinNotice(CSGrp& group, const CSAvatar& avatar) {
  if (chiLib().memberSync && !chiGrpMemberLeft(group, avatar.handle)) return;
  if (!group.HasMember(avatar.handle) && !avatar.departing) chiGrpAddMember(group, avatar.handle);
}

// With memberSync, an avatar that was not listed is added first, so that its leaving follows a
// joining.
void TakeLeaveNotice(CSGrp& group, const CSAvatar& avatar) {
  if (chiLib().memberSync && !group.HasMember(avatar.handle)) chiGrpAddMember(group, avatar.handle);
  chiGrpLoseMember(group, avatar.handle);
}

void chiGrpRcvMember(const chnGroupMember& notice) {
  const CSSession* session = chiSessionOfNet(notice.session);
  const CSAvatar* avatar = session != nullptr ? chiAvatarFind(*session, notice.avatarId) : nullptr;
  // A missing session leaves the avatar null as well, so this one test covers both.
  if (avatar == nullptr) return;
  for (CSGrp& group : session->groups) {
    if (IsJoined(group, notice.groupId)) (notice.joined ? TakeJoinNotice : TakeLeaveNotice)(group, *avatar);
  }
}

void chiGrpRcvNew(const chnGroupNew& news) {
  CSSession* session = chiSessionOfNet(news.session);
  if (session == nullptr || !session->TakesSceneNews()) return;
  const char* description = news.description.empty() ? nullptr : news.description.c_str();
  // For a known group the news fills in only a topic or description that is still empty, and no
  // event is raised.
  if (CSGrp* known = FindById(*session, news.groupId)) {
    known->listed = true;
    if (known->topic.empty()) known->topic = csosStrdup(news.topic.c_str());
    if (known->description.empty() && description != nullptr) known->SetDescription(description);
  } else if (CSGrp* group = chiChatGrpCreate(*session, news.topic.c_str(), description)) {
    group->id = news.groupId;
    group->state = CSGrpKnown;
    group->access = news.access;
    chiRaiseEvent(*group, CSEvtGrpNew);
  }
}

void chiGrpRcvGone(const chnGroupGone& news) {
  const CSSession* session = chiSessionOfNet(news.session);
  CSGrp* group = session != nullptr ? FindById(*session, news.groupId) : nullptr;
  if (group != nullptr) chiGrpDelete(*group, chiDeleter::kLibrary);
}

// All but the last route unpack the payload first. Group data keeps the whole event, since it may
// have to be held.
constexpr chiRoute kRoutes[] = {
    {CHNEVT_GROUP_START, chiPayloadTo<chiGrpRcvStart>},
    {CHNEVT_GROUP_JOIN, chiPayloadTo<chiGrpRcvJoin>},
    {CHNEVT_GROUP_LIST, chiPayloadTo<chiGrpRcvList>},
    {CHNEVT_MEMBER_LIST, chiPayloadTo<chiGrpRcvMemberList>},
    {CHNEVT_GROUP_DESCRIPTION, chiPayloadTo<chiGrpRcvDescription>},
    {CHNEVT_GROUP_MEMBERS, chiPayloadTo<chiGrpRcvMember>},
    {CHNEVT_GROUP_NEW, chiPayloadTo<chiGrpRcvNew>},
    {CHNEVT_GROUP_GONE, chiPayloadTo<chiGrpRcvGone>},
    {CHNEVT_GROUP_DATA, chiGrpRcvData},
};

}  // namespace

// The span points into a constant of static storage duration, so callers may keep it.
std::span<const chiRoute> chiGrpRoutes() { return kRoutes; }

}  // namespace korvo
