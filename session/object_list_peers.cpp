// The events of private chats.

#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/model_events.h"
#include "session/object_list.h"

namespace korvo {
namespace {

// Follows private chats from the call to the deletion of the peer. An own call leaves through
// OnUICallPeer and waits in pendingCalls_ under its ticket until EndPendingCall takes it out; a
// partner's call comes in through OnPeerRing and is answered by a setting or by what the user
// chooses. The handlers turn the ticket of an event back into a CcsPeer and act on its handle only
// when that succeeds. The two tables tie answers and choices to their traces, texts and replies,
// so a new kind of answer starts there.
struct Rejection {
  int answer;
  const char* trace;
  std::string_view textKey;
};

constexpr Rejection kRejections[] = {
    {CSPeerDeny, "Call denied", "[DialogString]chatDeny"},
    {CSPeerTryLater, "Call not accepted", "[DialogString]chatLater"},
    {CSErrTimedOut, "Did not answer", "[DialogString]chatNoAnswer"},
};

/** The call parameter that asks for a chat, rather than an exchange of cards. */
constexpr int kTextChatCall = 1;

// Marks the outcomes that send nothing back; ActOnInvitation skips the reply for them.
constexpr int kNoAnswer = 0;

struct InvitationOutcome {
  InviteAnswer chosen;
  const char* trace;
  int answer;
};

constexpr InvitationOutcome kInvitationOutcomes[] = {
    {kInviteAccepted, "send CSPeerAccept", CSPeerAccept},   {kInviteDenied, "send CSPeerDenyt", CSPeerDeny},
    {kInviteNotNow, "send CSPeerTryLater", CSPeerTryLater}, {kInviteTimedOut, "timeout by user", kNoAnswer},
    {kInviteWithdrawn, "timeout by partner", kNoAnswer},
};

// Does nothing where no ChatInvitations exists, so hangup and deletion may both call it.
void WithdrawInvitation(ModelKey peer) {
  if (ChatInvitations* invitations = ChatInvitations::Get()) invitations->Withdraw(peer);
}

}  // namespace

void CKorvoObjectList::RoutePeerEvents() {
  On(WM_KORVO_EVT_PEERCALL, &CKorvoObjectList::OnPeerCall);
  On(WM_KORVO_EVT_PEERRING, &CKorvoObjectList::OnPeerRing);
  On(WM_KORVO_EVT_PEERHANGUP, &CKorvoObjectList::OnPeerHangup);
  On(WM_KORVO_EVT_PEERDATA, &CKorvoObjectList::OnPeerData);
  On(WM_KORVO_EVT_PEERPARTNERLEFT, &CKorvoObjectList::OnPeerPartnerLeft);
  On(WM_KORVO_EVT_PEERPREDELETE, &CKorvoObjectList::OnPreDeletePeer);
}

void CKorvoObjectList::OnUICallPeer(ModelKey key) {
  // RequestPeerCall also returns true when it only selected an open window or when no call was
  // placed. A grown map is the sign of a real call: 2 entries before and 3 after mean that one is
  // on its way.
  const std::size_t pendingBefore = pendingCalls_.size();
  RequestPeerCall(key, kTextChatCall, 1);
  if (pendingCalls_.size() == pendingBefore) return;
  SetHandleFlag(key, kHandleCalling, true);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, key, kSent);
}

/** Counts an own call out, once. True when the user was still waiting for it. */
bool CKorvoObjectList::EndPendingCall(Ticket peer) {
  // The entry goes even if the flag is already gone, so a second event for the same ticket finds
  // nothing and reports nothing.
  const auto call = pendingCalls_.extract(peer);
  if (!call || !TestHandleFlag(call.mapped(), kHandleCalling)) return false;
  ClearHandleFlag(call.mapped(), kHandleCalling);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, call.mapped(), kSent);
  return true;
}

void CKorvoObjectList::OnPeerCall(int answer, Ticket ticket) {
  const bool refusedAtOnce = ticket == 0;
  // Without a ticket there is no peer and no pending entry to look up, only an error to show.
  if (refusedAtOnce) return ShowGeneralError(answer, "");
  const auto peer = EventObject<CcsPeer>(__func__, ticket);
  // The order counts: the handle is added only for a call that was still awaited, so a late answer
  // leaves no handle behind.
  if (peer && EndPendingCall(ticket)) ReportCallAnswer(answer, ticket, AddHandle(kHandlePeer, *peer));
}

void CKorvoObjectList::ReportCallAnswer(int answer, Ticket ticket, ModelKey peer) {
  const std::string partner = GetHandleName(peer);
  if (answer == CSPeerAccept) {
    TraceMessage(
        "CKorvoObjectList::OnPeerCall( <%d = Call accepted>, <peer=%ld>, <handle=%d>, <partner=%s>) called\n",
        answer, ticket, peer, partner.c_str());
    return OpenChatWindow(kChatPrivate, peer, partner);
  }
  for (const Rejection& rejection : kRejections) {
    if (rejection.answer != answer) continue;
    TraceMessage("CKorvoObjectList::OnPeerCall( <%d = %s>, <peer=%ld>) called\n", answer, rejection.trace,
                 ticket);
    return ShowInfoBox(FormatSetting(rejection.textKey, partner));
  }
  // This answer is the callee's, who must not be able to make us drop the server.
  ShowGeneralError(answer, "");
}

void CKorvoObjectList::OnPeerRing(int status, Ticket ticket) {
  const auto peer = EventObject<CcsPeer>(__func__, ticket);
  // The caller must already have a handle. An unknown or ignored one gets no reply at all, not
  // even a denial.
  const ModelKey caller = peer ? FindHandle(peer->GetPartner()) : 0;
  if (caller == 0 || TestHandleFlag(caller, kHandleIgnored) || status != kTextChatCall) return;
  const ModelKey key = AddHandle(kHandlePeer, *peer);
  TraceHandler(__func__, status, ticket, key, GetHandleName(key));
  // The setting is asked before the user, so a general denial shows no invitation.
  if (Settings().GetInt("[World Params]denychatinvite") > 0) {
    SendPeerAnswer(key, CSPeerDeny);
  } else if (ChatInvitations* invitations = ChatInvitations::Get()) {
    ActOnInvitation(key, invitations->Invite(key));
  }
}

// For example, kInviteNotNow sends CSPeerTryLater and opens nothing, while kInviteTimedOut leaves
// only a trace. A value outside the table has no effect.
void CKorvoObjectList::ActOnInvitation(ModelKey peer, int answer) {
  for (const InvitationOutcome& outcome : kInvitationOutcomes) {
    if (outcome.chosen != answer) continue;
    TraceMessage("CKorvoObjectList::OnPeerRing(%d) - %s\n", peer, outcome.trace);
    if (outcome.answer != kNoAnswer) SendPeerAnswer(peer, static_cast<CSPeerAnswer>(outcome.answer));
  }
  // Comes after the loop, so that CSPeerAccept is sent before the window opens.
  if (answer == kInviteAccepted) OpenChatWindow(kChatPrivate, peer, GetHandleName(peer));
}

void CKorvoObjectList::OnPeerHangup(int, Ticket ticket) {
  const auto peer = EventObject<CcsPeer>(__func__, ticket);
  if (!peer) return;
  const ModelKey key = AddHandle(kHandlePeer, *peer);
  // The partner may hang up while the user is still being asked.
  WithdrawInvitation(key);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, GetPeerPartner(key), kPosted);
  if (ChatWindow* window = GetPublicChatWindow()) {
    window->AddSystemLine(FormatSetting("[CommonString]privateChatClosed", GetHandleName(key)));
  }
}

void CKorvoObjectList::OnPeerPartnerLeft(int, Ticket ticket) {
  const auto peer = EventObject<CcsPeer>(__func__, ticket);
  if (!peer) return;
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, GetPeerPartner(AddHandle(kHandlePeer, *peer)),
                  kPosted);
}

void CKorvoObjectList::OnPeerData(std::uint32_t fromPartner, Ticket ticket) {
  const auto peer = EventObject<CcsPeer>(__func__, ticket);
  if (!peer || peer->GetInDataType() != CSPeerText) return;
  // Here the text is one that did not arrive, so it is reported and not announced to the listeners
  // as new data.
  if (fromPartner == CSPeerDataUndelivered)
    return ReportUndelivered(FindHandle(peer.get()), peer->GetInText());
  // Set before the notification, so that a listener that reads it meanwhile finds the status of
  // this very text.
  lastDataStatus_ = fromPartner;
  NotifyWithFlag(kHandlePrivateText, kListenPeers, WM_KORVO_OBJ_DATA, FindHandle(peer.get()), kSent);
}

void CKorvoObjectList::OnPreDeletePeer(int, Ticket ticket) {
  // Needs only the ticket, so it comes before the lookup: a call that ends without an answer stops
  // showing as calling even if no handle was made for the peer.
  EndPendingCall(ticket);
  const ModelKey key = FindHandle(EventObject<CcsPeer>(__func__, ticket).get());
  if (key == 0) return;
  WithdrawInvitation(key);
  CloseChatWindow(key);
  // Goes last, because the two steps before it still work with the key.
  RemoveHandle(key);
}

}  // namespace korvo
