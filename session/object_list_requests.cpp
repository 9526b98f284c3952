// Logging in, and the requests about avatars, groups and private chats.

#include "control/app/app.h"
#include "control/app/entry_dialog.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"
#include "session/voice_output.h"

namespace korvo {
namespace {

// Turns wishes about the session, avatars, groups and private chats into requests to uiCtrl_, once
// settings, handles and open windows show that a request is needed. A login may pause for an
// update, which then calls RequestOpenSession again with its download. Blocks on the stack go out
// with SendMessage, which is done with them when it returns, while the login posts a block of its
// own. A true result does not promise that anything was sent: the wish may have been met already,
// or may be waiting.
bool WorldHasVoice() { return Settings().GetBool("[World Params]voicesupport"); }

// Adds one bit and keeps the others: in a world with voice, kGroupAccessJoin becomes
// kGroupAccessJoin | miGROUP_FLAG_VOICE.
int WithVoiceFlag(int access, const char* request, const std::string& group) {
  const bool voice = WorldHasVoice();
  TraceMessage("CKorvoObjectList::%s( %s ) called with %s set\n", request, group.c_str(),
               voice ? "flag miGROUP_FLAG_VOICE" : "no other flags");
  return voice ? access | miGROUP_FLAG_VOICE : access;
}

}  // namespace

// False means that the settings name no usable server, such as an empty name or port 0. Offline
// mode and a started update both return true with nothing posted.
bool CKorvoObjectList::RequestOpenSession(bool force, SoftwareDownload* download) {
  if (force) AskUserName();
  sessionParams_.server = Settings().GetString("[Server]server");
  sessionParams_.port = Settings().GetInt("[Server]port");
  if (sessionParams_.server.empty() || sessionParams_.port <= 0) return false;
  sessionParams_.force = true;

  // Checked before the update, so that offline use starts no download.
  if (Settings().GetInt("[MultiUser]offline") > 0) {
    AddSystemLine(0, Settings().GetString("[CommonString]offline"));
    return true;
  }
  // On the second pass the finished download is handed in. Without this branch StartPlugInUpdate
  // would begin another one and the login would not get any further.
  if (download) {
    EndPlugInUpdate(*download);
  } else if (StartPlugInUpdate()) {
    return true;
  }

  TraceMessage("CKorvoObjectList::RequestOpenSession() <server=%s> <port=%d> <user=%s> <force=%d>\n",
               sessionParams_.server.c_str(), sessionParams_.port, sessionParams_.user.c_str(),
               sessionParams_.force);
  // The message is posted, so it takes a copy: later changes to sessionParams_ do not reach a
  // request that is already waiting.
  uiCtrl_.PostMessage(WM_KORVO_REQ_OPENSESSION, 0, std::make_unique<CKorvoSessionParams>(sessionParams_));
  AddSystemLine(0, Settings().GetString("[CommonString]connecting"));
  SetLoadState(kLoadSessionRequested);
  return true;
}

/** True when the login waits for an update, which will ask for it again. */
bool CKorvoObjectList::StartPlugInUpdate() {
  SoftwareDownloads* downloads = SoftwareDownloads::Get();
  if (!downloads || Settings().GetInt("[World Params]extprotuse") <= 0) return false;
  downloadEnded_ = false;
  // Stored before Start, so that EndPlugInUpdate can recognise the download even if it reports
  // back at once.
  download_ = downloads->CreateDownload(*this);
  download_->Start();
  return true;
}

void CKorvoObjectList::EndPlugInUpdate(const SoftwareDownload& download) {
  // A failed update is shown but does not stop the login, which goes on with what is installed.
  const std::string failure = download.GetResultText();
  if (!failure.empty()) {
    TraceMessage("CKorvoObjectList::RequestOpenSession(FAILED to update additional software package.)\n");
    ShowErrorBox(failure);
  }
  // It is our caller, so it has to outlive this call.
  downloadEnded_ = download_.get() == &download;
}

void CKorvoObjectList::SetLoadState(LoadState state) { Settings().SetInt("[User]loadState", state); }

void CKorvoObjectList::AskUserName() {
  const std::string name = Settings().GetString("[Public Info]userName");
  const bool chosen = !name.empty() && name != Settings().GetString("[Public Info]defUserName");
  // The dialog is skipped only for a name that is set, differs from the default and is not the one
  // a place has just refused.
  if (chosen && name != TheApp().TakeRefusedNickname()) return;
  CKorvoEntryDlg dialog(&control_.GetWindow());
  control_.RunModal(dialog);
}

bool CKorvoObjectList::RequestCloseSession() {
  // With false, only the shared objects go here; the scenes follow below, after the request.
  OnObjectPreDelete(false);
  avatarChanged_ = false;
  hasSceneListInfo_ = false;  // until the next login says whether the server sends them
  sceneListStale_ = false;
  sceneListAsked_ = 0;
  uiCtrl_.SendMessage(WM_KORVO_REQ_CLOSESESSION);
  // A session that had lost its server goes without announcing the deletion of its current scene.
  for (const ModelKey scene : records_.KeysOf(kHandleScene)) DropScene(scene);
  return true;
}

bool CKorvoObjectList::RequestAuthUrl() { return uiCtrl_.PostMessage(WM_KORVO_REQ_AUTHURL); }

bool CKorvoObjectList::RequestSceneList() {
  if (sessionParams_.server.empty()) return false;
  // The time is noted only when a request really follows, not when there is no server.
  sceneListAsked_ = os::NowTicks();
  return uiCtrl_.PostMessage(WM_KORVO_REQ_SCENELIST);
}

bool CKorvoObjectList::RequestAvatarAll() { return uiCtrl_.PostMessage(WM_KORVO_REQ_AVATARALL); }
bool CKorvoObjectList::RequestGroupList() { return uiCtrl_.PostMessage(WM_KORVO_REQ_GROUPLIST); }

bool CKorvoObjectList::RequestOfAvatar(UINT request, ModelKey key) {
  CcsAvatar* avatar = WrapperOf<CcsAvatar>(key);
  if (!avatar) return false;
  // The block lives on the stack, so the request has to be sent; posted, it would point to a block
  // that is gone.
  const CKorvoAvatarRequest block{*avatar, true};
  uiCtrl_.SendMessage(request, 0, &block);
  return true;
}

bool CKorvoObjectList::RequestAvatarPublicInfo(ModelKey key) {
  return RequestOfAvatar(WM_KORVO_REQ_AVATARPUBLICINFO, key);
}
bool CKorvoObjectList::RequestAvatarDefinition(ModelKey key) {
  return RequestOfAvatar(WM_KORVO_REQ_AVATARDEFINITION, key);
}
bool CKorvoObjectList::RequestAvatarIpAddress(ModelKey key) {
  return RequestOfAvatar(WM_KORVO_REQ_AVATARIPADDRESS, key);
}
bool CKorvoObjectList::RequestAvatarPosition(ModelKey key) {
  return RequestOfAvatar(WM_KORVO_REQ_AVATARPOSITION, key);
}

bool CKorvoObjectList::RequestOfGroup(UINT request, ModelKey key, bool force, int access) {
  CcsGroup* group = WrapperOf<CcsGroup>(key);
  if (!group) return false;
  const CKorvoGroupRequest block{*group, force, access};
  uiCtrl_.SendMessage(request, 0, &block);
  return true;
}

bool CKorvoObjectList::RequestGroupMemberList(ModelKey key, bool force) {
  return RequestOfGroup(WM_KORVO_REQ_GROUPMEMBERLIST, key, force);
}

bool CKorvoObjectList::RequestGroupDescription(ModelKey key, bool force) {
  return RequestOfGroup(WM_KORVO_REQ_GROUPDESCRIPTION, key, force);
}

bool CKorvoObjectList::RequestGroupStart(const std::string& name, const std::string& topic, int access,
                                         bool force) {
  // An empty name stands for the public chat; OnOpenScene starts it that way on each entry.
  CKorvoGroupParams block{name.empty() ? kPublicGroupTopic : name, topic, access, force};
  if (VoiceOutput* voice = VoiceOutput::Get()) voice->SetVoiceActive(WorldHasVoice());
  // Set afterwards, because the trace needs the name that the block has settled on.
  block.access = WithVoiceFlag(access, "RequestGroupStart", block.name);
  uiCtrl_.SendMessage(WM_KORVO_REQ_GROUPSTART, 0, &block);
  return true;
}

bool CKorvoObjectList::RequestGroupJoin(ModelKey key, bool force) {
  const CcsGroup* group = WrapperOf<CcsGroup>(key);
  if (!group) return false;
  // A chat that is open or joined already counts as success, without a second request.
  if (SelectChatWindow(key) || group->IsJoined()) return true;
  const int access = WithVoiceFlag(kGroupAccessJoin, "RequestGroupJoin", GetHandleName(key));
  return RequestOfGroup(WM_KORVO_REQ_GROUPJOIN, key, force, access);
}

bool CKorvoObjectList::RequestPeerCall(ModelKey key, int parameter, int value) {
  CcsAvatar* partner = WrapperOf<CcsAvatar>(key);
  if (!partner) return false;
  if (SelectChatWindow(key)) return true;
  CKorvoPeerCallParams call{*partner, parameter, value};
  uiCtrl_.SendMessage(WM_KORVO_REQ_PEERCALL, 0, &call);
  // The receiver fills in placed while SendMessage runs. If it stays empty, no call is pending and
  // no sound is played, yet the result is still true.
  if (call.placed) {
    // The ticket leads back to the avatar's key, which EndPendingCall needs to clear the calling
    // flag.
    pendingCalls_.emplace(call.placed->GetTicket(), key);
    TheApp().PlaySoundFile(kSoundChatWait);
  }
  return true;
}

}  // namespace korvo
