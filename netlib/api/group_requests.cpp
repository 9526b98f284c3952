// What the host sends for groups.
#include "netlib/api/call.h"
#include "netlib/api/session.h"
#include "netlib/transport/chngrp.h"

using namespace korvo;

namespace {

constexpr int32_t kMaxAccess = 255;
// Counted from 0, a start or join goes out at most four times: once for the host and three times
// after a timeout.
constexpr int32_t kMaxResends = 3;

// What sets the four group requests apart, so that sending, cancelling and timing out are written
// once. Both functions are plain pointers, hence the lambdas given for them cannot capture
// anything.
struct RequestKind {
  CSGrpRequest kind;
  const char* function;
  CSEvtCode answer;
  // True for start and join. The two queries are given up at the first timeout.
  bool resent;
  int32_t (*send)(CSHandle net, uint32_t scene, const CSGrp& group);
  int32_t (*cancel)(CSHandle net, uint32_t scene, const CSGrp& group);
};

// A group being started has no id from the server yet, so its handle stands in for one. The handle
// comes back as the context of the answer, by which FindAwaiting finds the group.
constexpr RequestKind kStart{CSGrpRequestStart,
                             "csGrpReqStart",
                             CSEvtGrpStart,
                             true,
                             [](CSHandle net, uint32_t scene, const CSGrp& group) {
                               return chngrpReqStart(net, scene, group.handle, group.access, group.topic,
                                                     group.description);
                             },
                             [](CSHandle net, uint32_t scene, const CSGrp& group) {
                               return chngrpCancelStart(net, scene, group.handle);
                             }};

constexpr RequestKind kJoin{
    CSGrpRequestJoin,
    "csGrpReqJoin",
    CSEvtGrpJoin,
    true,
    [](CSHandle net, uint32_t scene, const CSGrp& group) {
      // The id names the group to the server, and the handle returns as the answer's context.
      return chngrpReqJoin(net, scene, group.id, group.handle, group.access);
    },
    [](CSHandle net, uint32_t scene, const CSGrp& group) { return chngrpCancelJoin(net, scene, group.id); }};

constexpr RequestKind kDescription{CSGrpRequestDescription,
                                   "csGrpReqDescription",
                                   CSEvtGrpDescription,
                                   false,
                                   [](CSHandle net, uint32_t scene, const CSGrp& group) {
                                     return chngrpReqDescription(net, scene, group.id, group.handle);
                                   },
                                   [](CSHandle net, uint32_t scene, const CSGrp& group) {
                                     return chngrpCancelDescription(net, scene, group.id);
                                   }};

constexpr RequestKind kMemberList{CSGrpRequestMemberList,
                                  "csGrpReqMemberList",
                                  CSEvtGrpMemberList,
                                  false,
                                  [](CSHandle net, uint32_t scene, const CSGrp& group) {
                                    return chngrpReqMemberList(net, scene, group.id, group.handle);
                                  },
                                  [](CSHandle net, uint32_t scene, const CSGrp& group) {
                                    return chngrpCancelMemberList(net, scene, group.id);
                                  }};

// Force works only against a pending request of the same kind. A forced member list does not push
// aside a join that is under way, and a force other than 1 counts as none.
bool MakeWay(CSGrp& group, const RequestKind& kind, int32_t force) {
  return group.request.MakeWay(group, force == 1 && group.requestKind == kind.kind);
}

// Declared ahead because Send and the timeout call each other.
void chiGrpRequestTimeout(CSGrp& group, const RequestKind& kind);

// The timeout callback runs after this function has returned, so kind must refer to something that
// outlives the request, as the four constants above do. The kind is noted in the group before
// sending, because MakeWay judges a later request by it.
int32_t Send(CSGrp& group, const RequestKind& kind) {
  const CSSession& session = *group.session;
  group.requestKind = kind.kind;
  return group.request.Send(
      group, false, [&] { return kind.send(session.net, session.SceneId(), group); },
      {.cancelOnWire = [&] { kind.cancel(session.net, session.SceneId(), group); },
       .timedOut = [&] { chiGrpRequestTimeout(group, kind); }},
      kind.function);
}

void chiGrpRequestTimeout(CSGrp& group, const RequestKind& kind) {
  // With resendCount at 0, the first three timeouts of a join send it again, raising the count to
  // 3, and the fourth tells the host. A lost server or a failed resend brings the event at once.
  if (kind.resent && group.resendCount < kMaxResends) {
    ++group.resendCount;
    if (!group.session->serverLost && Send(group, kind) == 0) return;
  }
  chiRaiseEvent(group, kind.answer, CSErrTimedOut);
}

int32_t chiGrpReqInfo(const chiCall<CSGrp>& group, const RequestKind& kind, int32_t force) {
  if (!group) return kFailed;
  // A query needs a group that the server has confirmed, and one in CSGrpNew has not got that far.
  if (group->state == CSGrpNew) return group.Fail(CSErrWrongState);
  return MakeWay(*group, kind, force) ? Send(*group, kind) : kFailed;
}

// Both ends are allowed: 0 and 255 pass, -1 and 256 do not. The test must come before the cast to
// uint32_t, which would turn -1 into 4294967295.
bool IsAccess(int32_t access) { return access >= 0 && access <= kMaxAccess; }

template <class SendText>
int32_t Say(const chiCall<CSGrp>& group, uint32_t echoFlags, SendText send) {
  const CSSession& session = *group->session;
  // Nothing goes out to a lost server, and the host learns so as from a line that was given up: with the
  // news, so that a handler which says it again is not called inside its own call.
  if (session.serverLost) {
    return group.Sent(chngrpGiveBack(session.net, session.myAvatar->id, group->id,
                                     echoFlags == CSGrpDataWhisper, chStringWithNul(group->outText)));
  }
  // The line is sent before it is shown, so one that failed to go out is not echoed.
  if (group.Sent(send(session, chStringWithNul(group->outText))) == kFailed) return kFailed;
  // The server's copy of this line is later skipped by chiGrpRcvData. Delivery may run a handler,
  // so the group is not touched afterwards.
  if (session.groupEchoAtOnce) chiGrpDeliver(*group, session.myAvatar->handle, group->outText, echoFlags);
  return 0;
}

}  // namespace

CSHandle csGrpReqStart(CSHandle handle, int32_t access, int32_t force, const char* topic,
                       const char* description) {
  const chiCall<CSSession> session(handle);
  if (!session) return CSNoHandle;
  if (chiIsEmpty(topic)) return session.Fail(CSErrBadArgument);
  if (session->state != CSSessionInScene) return session.Fail(CSErrWrongState);
  if (!IsAccess(access)) return session.Fail(CSErrBadArgument);

  // A group with the same topic is reused whatever its state, and the description given here is
  // then ignored.
  CSGrp* group = session->groups.Find([topic](const CSGrp& known) { return known.topic == topic; });
  if (group == nullptr) group = chiChatGrpCreate(*session, topic, description);
  if (group == nullptr || !MakeWay(*group, kStart, force)) return CSNoHandle;
  // Set after MakeWay, so that a refused call leaves the old access alone, and before Send, which
  // reads it from the group.
  group->access = static_cast<uint32_t>(access);
  if (Send(*group, kStart) == kFailed) return CSNoHandle;
  // Together with the exception in csGrpReqList, this keeps a group whose start is pending from
  // being swept away by a list that does not name it yet.
  group->listed = true;
  return group->handle;
}

int32_t csGrpReqJoin(CSHandle handle, int32_t access, int32_t force) {
  const chiCall<CSGrp> group(handle);
  if (!group) return kFailed;
  if (!IsAccess(access)) return chiReportError(*group->session, __func__, CSErrBadArgument);
  // A group must be known and not joined yet. One that is still new has to be started or listed
  // first.
  if (group->state != CSGrpKnown) return group.Fail(CSErrWrongState);
  if (!MakeWay(*group, kJoin, force)) return kFailed;
  group->access = static_cast<uint32_t>(access);
  if (Send(*group, kJoin) == kFailed) return kFailed;
  group->listed = true;
  return 0;
}

int32_t csGrpSndLeave(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  if (!group) return kFailed;
  if (group->state != CSGrpJoined) return group.Fail(CSErrWrongState);
  const CSSession& session = *group->session;
  // There is nobody to tell, so the call succeeds and the group stays joined.
  if (session.serverLost) return 0;
  if (group.Sent(chngrpSndLeave(session.net, session.SceneId(), group->id)) == kFailed) return kFailed;
  // The leave is not answered, so the state changes here. It does so before the own avatar is
  // taken out, and lines that still arrive for the group are then ignored.
  group->state = CSGrpKnown;
  chiGrpMemberLeft(*group, session.myAvatar->handle);
  return 0;
}

int32_t csGrpReqList(CSHandle handle, int32_t force) {
  const chiCall<CSSession> call(handle);
  if (!call) return kFailed;
  CSSession& session = *call;
  if (session.state != CSSessionInScene) return call.Fail(CSErrWrongState);
  // Here any force other than 0 counts, unlike for the group requests, where it must be 1.
  const int32_t result = session.groupListRequest.Send(
      session, force != 0, [&] { return chngrpReqList(session.net, session.SceneId(), handle); },
      {.answer = CSEvtGrpList,
       .cancelOnWire = [&session] { chngrpCancelList(session.net, session.SceneId()); }});
  if (result == kFailed) return kFailed;
  for (CSGrp& group : session.groups) {
    // Marks are cleared only once the request is out. A group waiting for its start keeps its
    // mark, because the server may draw up the list before it has created the group.
    if (group.PendingRequest() != CSGrpRequestStart) group.listed = false;
  }
  return 0;
}

int32_t csGrpReqDescription(CSHandle handle, int32_t force) {
  // The temporary call object lives until the whole expression has ended, so the callee may take
  // it by reference.
  return chiGrpReqInfo(chiCall<CSGrp>(handle), kDescription, force);
}

int32_t csGrpReqMemberList(CSHandle handle, int32_t force) {
  const chiCall<CSGrp> group(handle);
  if (chiGrpReqInfo(group, kMemberList, force) == kFailed) return kFailed;
  // From here on each member has to be named by the answer to stay. The group is not null, since
  // chiGrpReqInfo fails for an empty call.
  chiGrpClearSeenMarks(*group);
  return 0;
}

// The text is not a parameter: Say takes it from the group's outText, which the host must have
// filled beforehand.
int32_t csGrpSndData(CSHandle handle) {
  const chiCall<CSGrp> group(handle);
  if (!group) return kFailed;
  if (group->state != CSGrpJoined) return group.Fail(CSErrWrongState);
  return Say(group, 0, [&](const CSSession& session, std::string_view text) {
    return chngrpSndData(session.net, session.SceneId(), group->id, kDataKindText, text);
  });
}

int32_t csGrpSndWhisper(CSHandle handle, CSHandle avatarHandle) {
  const chiCall<CSGrp> group(handle);
  if (!group) return kFailed;
  if (group->state != CSGrpJoined) return group.Fail(CSErrWrongState);
  const chiCall<CSAvatar> avatar(avatarHandle);
  if (!avatar) return kFailed;
  // The flag goes into the local echo and tells a lost-server return that the line was a whisper.
  // The server gets the avatar's id, not its handle.
  return Say(group, CSGrpDataWhisper, [&](const CSSession& session, std::string_view text) {
    return chngrpSndWhisper(session.net, session.SceneId(), avatar->id, group->id, kDataKindText, text);
  });
}
