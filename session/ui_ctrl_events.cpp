// Network events become window messages. An event is sent when it brings data that the library keeps only
// while it is being delivered, or announces a deletion; the others are posted.

#include "control/app/trace.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

// The overloads differ by what the event brings. Callers pass __func__, which holds the bare
// method name, so the format adds the class in front.
void TraceEvent(const char* name) { TraceMessage("CKorvoUICtrl::%s() socket callback\n", name); }

void TraceEvent(const char* name, int value) {
  TraceMessage("CKorvoUICtrl::%s( %d ) socket callback\n", name, value);
}

// The address serves only to match lines of the trace; the window message carries the object's
// ticket instead.
void TraceEvent(const char* name, const CcsObject& object) {
  TraceMessage("CKorvoUICtrl::%s( %p ) socket callback\n", name, static_cast<const void*>(&object));
}

void TraceEvent(const char* name, const CcsObject& object, int value) {
  TraceMessage("CKorvoUICtrl::%s( %p, %d ) socket callback\n", name, static_cast<const void*>(&object),
               value);
}

}  // namespace

// OnReqOpenSession posts the same message when it fails at once, so a listener handles a local
// refusal and the server's answer in one place. A negative value is an error.
void CKorvoUICtrl::EvtSessionOpen(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SESSIONOPEN, value, 0, kPosted);
}

void CKorvoUICtrl::EvtSessionOpenScene(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SESSIONOPENSCENE, value, 0, kPosted);
}

void CKorvoUICtrl::EvtSessionNewScene(CcsScene& scene) {
  TraceEvent(__func__, scene);
  Broadcast(WM_KORVO_EVT_SESSIONNEWSCENE, 0, scene.GetTicket(), kPosted);
}

// Listeners must let go of the scene before this returns. A SESSIONNEWSCENE posted in the same
// pump is still queued then, so its ticket can arrive after the deletion was announced.
void CKorvoUICtrl::EvtSessionPreDeleteScene(CcsScene& scene) {
  TraceEvent(__func__, scene);
  Broadcast(WM_KORVO_EVT_SESSIONPREDELETESCENE, 0, scene.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtSessionSceneList(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SESSIONSCENELIST, value, 0, kPosted);
}

// Sent from here, but posted by Answer when the request is refused, so a handler has to check the
// value before it looks for what the library holds during delivery.
void CKorvoUICtrl::EvtSessionAuthUrl(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SESSIONAUTHURL, value, 0, kSent);
}

void CKorvoUICtrl::EvtAvatarNew(CcsAvatar& avatar) {
  TraceEvent(__func__, avatar);
  Broadcast(WM_KORVO_EVT_AVATARNEW, 0, avatar.GetTicket(), kSent);
}

// Ticket 0, since the answer concerns no single avatar. A refused OnReqAvatarAll posts nothing and
// shows only in its return value.
void CKorvoUICtrl::EvtAvatarAll(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_AVATARALL, value, 0, kPosted);
}

// The ticket tells which avatar was answered for. A refusal from OnReqAvatarDefinition comes with
// ticket 0, so listeners must cope with an answer that names no avatar.
void CKorvoUICtrl::EvtAvatarDefinition(CcsAvatar& avatar, int value) {
  Broadcast(WM_KORVO_EVT_AVATARDEFINITION, value, avatar.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtAvatarPublicInfo(CcsAvatar& avatar, int value) {
  Broadcast(WM_KORVO_EVT_AVATARPUBLICINFO, value, avatar.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtAvatarIpAddress(CcsAvatar& avatar, int value) {
  Broadcast(WM_KORVO_EVT_AVATARIPADDRESS, value, avatar.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtAvatarMotionName(CcsAvatar& avatar, int value) {
  TraceEvent(__func__, avatar, value);
  Broadcast(WM_KORVO_EVT_AVATARMOTIONNAME, value, avatar.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtAvatarPosition(CcsAvatar& avatar, int value) {
  Broadcast(WM_KORVO_EVT_AVATARPOSITION, value, avatar.GetTicket(), kPosted);
}

// The most frequent event by far goes straight to the model.
void CKorvoUICtrl::EvtAvatarMoved(CcsAvatar& avatar) {
  TraceEvent(__func__, avatar);
  // Called directly, inside the delivery: listeners get no message for a move, and without a model
  // the event is dropped.
  if (CKorvoObjectList* model = CKorvoObjectList::GetObjectList())
    model->OnAvatarMoved(0, avatar.GetTicket());
}

void CKorvoUICtrl::EvtAvatarLeftHorizon(CcsAvatar& avatar) {
  TraceEvent(__func__, avatar);
  Broadcast(WM_KORVO_EVT_AVATARLEFTHORIZON, 0, avatar.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtAvatarEnterHorizon(CcsAvatar& avatar) {
  TraceEvent(__func__, avatar);
  Broadcast(WM_KORVO_EVT_AVATARENTERHORIZON, 0, avatar.GetTicket(), kPosted);
}

// Being sent, this overtakes avatar messages still in the queue, such as a position answer, which
// then arrive with the ticket of a deleted avatar.
void CKorvoUICtrl::EvtAvatarPreDelete(CcsAvatar& avatar) {
  TraceEvent(__func__, avatar);
  Broadcast(WM_KORVO_EVT_AVATARPREDELETE, 0, avatar.GetTicket(), kSent);
}

// Member events are sent while this is posted: if a group appears and gains a member in one pump,
// the join is heard first.
void CKorvoUICtrl::EvtGroupNew(CcsGroup& group) {
  Broadcast(WM_KORVO_EVT_GROUPNEW, 0, group.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtGroupList(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_GROUPLIST, value, 0, kPosted);
}

// Sent, as a start is: the server replays the group's last lines right after its answer, often in the same
// read, and they would find no window to show them in if its opening waited for a later turn.
void CKorvoUICtrl::EvtGroupJoin(CcsGroup& group, int value) {
  TraceEvent(__func__, group, value);
  Broadcast(WM_KORVO_EVT_GROUPJOIN, value, group.GetTicket(), kSent);
}

// The group's ticket comes only with this answer from the network; a refused start is posted with
// ticket 0.
void CKorvoUICtrl::EvtGroupStart(CcsGroup& group, int value) {
  TraceEvent(__func__, group, value);
  Broadcast(WM_KORVO_EVT_GROUPSTART, value, group.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtGroupDescription(CcsGroup& group, int value) {
  TraceEvent(__func__, group, value);
  Broadcast(WM_KORVO_EVT_GROUPDESCRIPTION, value, group.GetTicket(), kPosted);
}

// The message names the group but not the member, so a handler that needs the member has to find
// it through the group before this returns.
void CKorvoUICtrl::EvtGroupMemberJoined(CcsGroup& group) {
  TraceEvent(__func__, group);
  Broadcast(WM_KORVO_EVT_GROUPMEMBERJOINED, 0, group.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtGroupMemberLeft(CcsGroup& group) {
  TraceEvent(__func__, group);
  Broadcast(WM_KORVO_EVT_GROUPMEMBERLEFT, 0, group.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtGroupMemberList(CcsGroup& group, int value) {
  TraceEvent(__func__, group, value);
  Broadcast(WM_KORVO_EVT_GROUPMEMBERLIST, value, group.GetTicket(), kPosted);
}

// Only the value and the ticket travel in the message; the data itself must be read during the
// call.
void CKorvoUICtrl::EvtGroupData(CcsGroup& group, int value) {
  Broadcast(WM_KORVO_EVT_GROUPDATA, value, group.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtGroupPreDelete(CcsGroup& group) {
  TraceEvent(__func__, group);
  Broadcast(WM_KORVO_EVT_GROUPPREDELETE, 0, group.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtSceneSetMotionName(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SCENESETMOTIONNAME, value, 0, kPosted);
}

void CKorvoUICtrl::EvtSceneUrl(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SCENEURL, value, 0, kPosted);
}

// Handlers run inside ProcessEvents. A session that they close or replace here is parked by
// CloseSession, so the library can still return through it.
void CKorvoUICtrl::EvtSessionLostServer() {
  TraceEvent(__func__);
  Broadcast(WM_KORVO_EVT_SESSIONLOSTSERVER, 0, 0, kSent);
}

void CKorvoUICtrl::EvtSessionHubMessage(int value) {
  TraceEvent(__func__, value);
  Broadcast(WM_KORVO_EVT_SESSIONHUBMESSAGE, value, 0, kSent);
}

void CKorvoUICtrl::EvtPeerCall(CcsPeer& peer, int value) {
  TraceEvent(__func__, peer, value);
  Broadcast(WM_KORVO_EVT_PEERCALL, value, peer.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtPeerRing(CcsPeer& peer, int value) {
  TraceEvent(__func__, peer, value);
  Broadcast(WM_KORVO_EVT_PEERRING, value, peer.GetTicket(), kPosted);
}

// Sent, whereas a ring is posted: when both come in one pump, listeners get the hangup before the
// ring.
void CKorvoUICtrl::EvtPeerHangup(CcsPeer& peer, int value) {
  TraceEvent(__func__, peer, value);
  Broadcast(WM_KORVO_EVT_PEERHANGUP, value, peer.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtPeerData(CcsPeer& peer, int value) {
  Broadcast(WM_KORVO_EVT_PEERDATA, value, peer.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtPeerPartnerLeft(CcsPeer& peer) {
  TraceEvent(__func__, peer);
  Broadcast(WM_KORVO_EVT_PEERPARTNERLEFT, 0, peer.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtPeerPreDelete(CcsPeer& peer) {
  TraceEvent(__func__, peer);
  Broadcast(WM_KORVO_EVT_PEERPREDELETE, 0, peer.GetTicket(), kSent);
}

void CKorvoUICtrl::EvtShObjectInit(CcsShObject& object, int value) {
  TraceEvent(__func__, object, value);
  Broadcast(WM_KORVO_EVT_SHOBJECTINIT, value, object.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtShObjectNew(CcsShObject& object, int value) {
  TraceEvent(__func__, object, value);
  Broadcast(WM_KORVO_EVT_SHOBJECTNEW, value, object.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtShObjectLock(CcsShObject& object, int value) {
  TraceEvent(__func__, object, value);
  Broadcast(WM_KORVO_EVT_SHOBJECTLOCK, value, object.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtShFieldInit(CcsShField& field, int value) {
  TraceEvent(__func__, field, value);
  Broadcast(WM_KORVO_EVT_SHFIELDINIT, value, field.GetTicket(), kPosted);
}

void CKorvoUICtrl::EvtShFieldNew(CcsShField& field, int value) {
  TraceEvent(__func__, field, value);
  Broadcast(WM_KORVO_EVT_SHFIELDNEW, value, field.GetTicket(), kPosted);
}

// No value comes along, and the field may have changed again by the time the message is handled.
void CKorvoUICtrl::EvtShFieldChanged(CcsShField& field) {
  TraceEvent(__func__, field);
  Broadcast(WM_KORVO_EVT_SHFIELDCHANGED, 0, field.GetTicket(), kPosted);
}

}  // namespace korvo
