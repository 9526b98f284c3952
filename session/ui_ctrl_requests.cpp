// The model's requests become calls of the network objects.

#include <stdexcept>

#include "control/app/trace.h"
#include "session/public_info.h"
#include "session/ui_ctrl.h"
#include "session/voice_output.h"

namespace korvo {
namespace {

// Means that the call was taken, not that the server agreed; the outcome follows as a
// WM_KORVO_EVT_* message.
constexpr int kAccepted = 0;
constexpr int kRefused = -1;

// BuildBuffer has to follow the last AddText and come before SetPublicInfo, which is given the
// finished tag. False means that the session supplied no tag object and nothing was published.
bool PublishInfo(CcsSession& session, CcsAvatar& avatar, const CKorvoPublicInfoParams& info) {
  const std::unique_ptr<CcsTagObj> tag = session.CreateTagObj();
  if (!tag) return false;
  tag->AddText(CKorvoPublicInfo::kFirstNameTag, info.firstName);
  tag->AddText(CKorvoPublicInfo::kLastNameTag, info.lastName);
  tag->AddText(CKorvoPublicInfo::kInterestsTag, info.interests);
  tag->AddText(CKorvoPublicInfo::kUrlTag, info.url);
  tag->AddText(CKorvoPublicInfo::kVoiceTag, VoiceOutput::GetVoiceDescription(true));
  tag->BuildBuffer();
  avatar.SetPublicInfo(*tag);
  return true;
}

// On false the nickname and definition may already be set, as only the last step can fail once
// there is an avatar.
bool DescribeOwnAvatar(CcsSession& session, const CKorvoSceneParams& params) {
  CcsAvatar* avatar = session.GetMyAvatar();
  if (!avatar) return false;
  avatar->SetNickname(params.nickname);
  avatar->SetDefinition(params.avatarDefinition);
  return PublishInfo(session, *avatar, params.publicInfo);
}

}  // namespace

// Called by the constructor before the window exists, so no request can arrive without a handler.
// The handlers that take a reference rely on the sender for a block; OnReqOpenSession takes a
// pointer and checks it.
void CKorvoUICtrl::RouteRequests() {
  On(WM_KORVO_REQ_OPENSESSION, &CKorvoUICtrl::OnReqOpenSession);
  On(WM_KORVO_REQ_CLOSESESSION, &CKorvoUICtrl::OnReqCloseSession);
  On(WM_KORVO_REQ_AUTHURL, &CKorvoUICtrl::OnReqAuthUrl);
  On(WM_KORVO_REQ_OPENSCENE, &CKorvoUICtrl::OnReqOpenScene);
  On(WM_KORVO_REQ_CLOSESCENE, &CKorvoUICtrl::OnReqCloseScene);
  On(WM_KORVO_REQ_SCENELIST, &CKorvoUICtrl::OnReqSceneList);
  On(WM_KORVO_REQ_GROUPLIST, &CKorvoUICtrl::OnReqGroupList);
  On(WM_KORVO_REQ_AVATARALL, &CKorvoUICtrl::OnReqAvatarAll);
  On(WM_KORVO_REQ_AVATARPUBLICINFO, &CKorvoUICtrl::OnReqAvatarPublicInfo);
  On(WM_KORVO_REQ_AVATARIPADDRESS, &CKorvoUICtrl::OnReqAvatarIpAddress);
  On(WM_KORVO_REQ_AVATARDEFINITION, &CKorvoUICtrl::OnReqAvatarDefinition);
  On(WM_KORVO_REQ_AVATARPOSITION, &CKorvoUICtrl::OnReqAvatarPosition);
  On(WM_KORVO_REQ_GROUPSTART, &CKorvoUICtrl::OnReqGroupStart);
  On(WM_KORVO_REQ_GROUPJOIN, &CKorvoUICtrl::OnReqGroupJoin);
  On(WM_KORVO_REQ_GROUPDESCRIPTION, &CKorvoUICtrl::OnReqGroupDescription);
  On(WM_KORVO_REQ_GROUPMEMBERLIST, &CKorvoUICtrl::OnReqGroupMemberList);
  On(WM_KORVO_REQ_PEERCALL, &CKorvoUICtrl::OnReqPeerCall);
}

/** Traces the request, and says whether there is a session to serve it. */
bool CKorvoUICtrl::BeginRequest(const char* name, const void* block) const {
  TraceMessage("CKorvoUICtrl: Request %s( 0, %ld ) called\n", name, reinterpret_cast<long>(block));
  return session_ != nullptr;
}

/** Answers a request that failed at once, in the server's place. */
int CKorvoUICtrl::Answer(UINT event, int error) {
  // Some refusals leave no code behind, and 0 would read as success.
  Broadcast(event, error < 0 ? error : CSErrNetwork, 0, kPosted);
  // Lets a handler post the answer and refuse in one return statement.
  return kRefused;
}

// A result of -1 with last error -7 posts -7; with last error 0 it posts CSErrNetwork. A result of
// 0 or more becomes 0. The object supplies the error code alone, so the posted answer has ticket
// 0.
int CKorvoUICtrl::AnswerIfRefused(int result, UINT event, const CcsObject& object) {
  return result < 0 ? Answer(event, object.GetLastError()) : kAccepted;
}

// Needs no session beforehand, so the result of BeginRequest is not used. A null block is refused
// before CloseSession, which leaves a running session as it was.
int CKorvoUICtrl::OnReqOpenSession(WPARAM, const CKorvoSessionParams* params) {
  BeginRequest("OpenSession", params);
  if (!params) return kRefused;
  CloseSession();  // two reconnects in a row post two of these requests
  try {
    CreateSession();
  } catch (const std::runtime_error&) {
    // CloseSession has emptied session_ and the failed creation did not fill it, so there is no
    // session from here on.
    return Answer(WM_KORVO_EVT_SESSIONOPEN, CSErrNetwork);
  }
  session_->SetServer(params->server, params->port);
  session_->SetUserId(params->user);
  session_->SetPasswd(params->password);
  // A refusal keeps the unopened session; the next open request closes it.
  if (session_->ReqOpen(params->force) < 0) return Answer(WM_KORVO_EVT_SESSIONOPEN, session_->GetLastError());
  return kAccepted;
}

int CKorvoUICtrl::OnReqCloseSession() { return BeginRequest("CloseSession") ? CloseSession() : kRefused; }

int CKorvoUICtrl::OnReqAuthUrl() {
  if (!BeginRequest("AuthUrl")) return kRefused;
  if (session_->ReqAuthUrl(true) < 0) return Answer(WM_KORVO_EVT_SESSIONAUTHURL, session_->GetLastError());
  return kAccepted;
}

int CKorvoUICtrl::OnReqOpenScene(WPARAM, const CKorvoSceneParams& params) {
  if (!BeginRequest("OpenScene", &params)) return kRefused;
  session_->SetSceneName(params.sceneName);
  // The scene name and own avatar must be set before ReqOpenScene. A failure of either step falls
  // through to the one answer below.
  if (DescribeOwnAvatar(*session_, params)) {
    TraceMessage("with <scene=%s> <nickname=%s> <avatar definition=%s>\n", params.sceneName.c_str(),
                 params.nickname.c_str(), params.avatarDefinition.c_str());
    if (session_->ReqOpenScene(params.visible, params.force) >= 0) return kAccepted;
  }
  return Answer(WM_KORVO_EVT_SESSIONOPENSCENE, session_->GetLastError());
}

// This and the three list requests below hand back the library's own result and post nothing on
// refusal, so the sender has to look at the return value.
int CKorvoUICtrl::OnReqCloseScene() {
  return BeginRequest("CloseScene") ? session_->SndCloseScene() : kRefused;
}
int CKorvoUICtrl::OnReqSceneList() {
  return BeginRequest("SceneList") ? session_->ReqSceneList(true) : kRefused;
}
int CKorvoUICtrl::OnReqGroupList() {
  return BeginRequest("GroupList") ? session_->ReqGroupList(true) : kRefused;
}
int CKorvoUICtrl::OnReqAvatarAll() {
  return BeginRequest("AvatarAll") ? session_->ReqAvatarAll(true) : kRefused;
}

// The request goes to the avatar, and so does the question for the error; the session is checked
// only for being there.
int CKorvoUICtrl::OnReqAvatarPublicInfo(WPARAM, const CKorvoAvatarRequest& request) {
  if (!BeginRequest("AvatarPublicInfo", &request)) return kRefused;
  return AnswerIfRefused(request.avatar.ReqPublicInfo(request.force), WM_KORVO_EVT_AVATARPUBLICINFO,
                         request.avatar);
}

int CKorvoUICtrl::OnReqAvatarIpAddress(WPARAM, const CKorvoAvatarRequest& request) {
  if (!BeginRequest("AvatarIpAddress", &request)) return kRefused;
  return AnswerIfRefused(request.avatar.ReqIpAddress(request.force), WM_KORVO_EVT_AVATARIPADDRESS,
                         request.avatar);
}

int CKorvoUICtrl::OnReqAvatarDefinition(WPARAM, const CKorvoAvatarRequest& request) {
  if (!BeginRequest("AvatarDefinition", &request)) return kRefused;
  return AnswerIfRefused(request.avatar.ReqDefinition(request.force), WM_KORVO_EVT_AVATARDEFINITION,
                         request.avatar);
}

int CKorvoUICtrl::OnReqAvatarPosition(WPARAM, const CKorvoAvatarRequest& request) {
  if (!BeginRequest("AvatarPosition", &request)) return kRefused;
  return AnswerIfRefused(request.avatar.ReqPosition(request.force), WM_KORVO_EVT_AVATARPOSITION,
                         request.avatar);
}

int CKorvoUICtrl::OnReqGroupStart(WPARAM, const CKorvoGroupParams& params) {
  if (!BeginRequest("GroupStart", &params)) return kRefused;
  // Non-zero means success here, unlike the calls that signal failure with a negative result.
  if (session_->ReqGroupStart(params.access, params.force, params.name, params.topic)) return kAccepted;
  return Answer(WM_KORVO_EVT_GROUPSTART, session_->GetLastError());
}

int CKorvoUICtrl::OnReqGroupJoin(WPARAM, const CKorvoGroupRequest& request) {
  if (!BeginRequest("GroupJoin", &request)) return kRefused;
  return AnswerIfRefused(request.group.ReqJoin(request.access, request.force), WM_KORVO_EVT_GROUPJOIN,
                         request.group);
}

int CKorvoUICtrl::OnReqGroupDescription(WPARAM, const CKorvoGroupRequest& request) {
  if (!BeginRequest("GroupDescription", &request)) return kRefused;
  return AnswerIfRefused(request.group.ReqDescription(request.force), WM_KORVO_EVT_GROUPDESCRIPTION,
                         request.group);
}

int CKorvoUICtrl::OnReqGroupMemberList(WPARAM, const CKorvoGroupRequest& request) {
  if (!BeginRequest("GroupMemberList", &request)) return kRefused;
  return AnswerIfRefused(request.group.ReqMemberList(request.force), WM_KORVO_EVT_GROUPMEMBERLIST,
                         request.group);
}

int CKorvoUICtrl::OnReqPeerCall(WPARAM, CKorvoPeerCallParams& call) {
  // BeginRequest is not used, as the trace below shows the peer's handle, which exists only once
  // the peer does.
  if (!session_) return kRefused;
  CcsPeer* peer = session_->CreatePeer();
  if (!peer) return Answer(WM_KORVO_EVT_PEERCALL, session_->GetLastError());
  TraceMessage("CKorvoUICtrl: Request PeerCall (<peer = %d> , <partner = %d>) called\n", peer->GetHandle(),
               call.partner.GetHandle());
  peer->SetPartner(call.partner);
  // The refusal has to be answered before the peer is deleted, because the error code is read from
  // the peer.
  const int result = AnswerIfRefused(peer->ReqCall(call.parameter, call.value), WM_KORVO_EVT_PEERCALL, *peer);
  if (result == kAccepted) {
    // Written into the sender's block, so the block must still exist at this point. On a refusal
    // it keeps the value it came with.
    call.placed = peer;
  } else {
    // No one else was given this peer, so it is deleted here.
    peer->Delete();
  }
  return result;
}

}  // namespace korvo
