// From the answer to the login to a furnished scene, and what the server says about the session.

#include <utility>

#include "control/app/app.h"
#include "control/app/entry_dialog.h"
#include "control/app/message_dialogs.h"
#include "control/app/register_dialog.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/model_events.h"
#include "session/names.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

constexpr std::pair<std::string_view, void (CcsSession::*)(int)> kHorizonSettings[] = {
    {"[MultiUser]avatarHorizonCount", &CcsSession::SetHorizonCount},
    {"[MultiUser]avatarHorizon", &CcsSession::SetHorizon},
    {"[MultiUser]maxNeighboursPP", &CcsSession::SetMaxNeighboursPP},
};

void ApplyHorizon(CcsSession& session) {
  for (const auto& [key, apply] : kHorizonSettings) {
    const std::string value = Settings().GetString(key);
    if (!value.empty()) (session.*apply)(LeadingInt(value));
  }
}

}  // namespace

void CKorvoObjectList::RouteSessionEvents() {
  On(WM_KORVO_EVT_SESSIONOPEN, &CKorvoObjectList::OnOpenSession);
  On(WM_KORVO_EVT_SESSIONAUTHURL, &CKorvoObjectList::OnAuthUrl);
  On(WM_KORVO_EVT_SESSIONHUBMESSAGE, &CKorvoObjectList::OnHubMessage);
  On(WM_KORVO_EVT_SESSIONLOSTSERVER, &CKorvoObjectList::OnLostServer);
  On(WM_KORVO_EVT_SESSIONOPENSCENE, &CKorvoObjectList::OnOpenScene);
  On(WM_KORVO_EVT_SESSIONNEWSCENE, &CKorvoObjectList::OnNewScene);
  On(WM_KORVO_EVT_SESSIONPREDELETESCENE, &CKorvoObjectList::OnPreDeleteScene);
  On(WM_KORVO_EVT_SESSIONSCENELIST, &CKorvoObjectList::OnSceneList);
  On(WM_KORVO_EVT_SCENEURL, &CKorvoObjectList::OnSceneUrl);
}

void CKorvoObjectList::OnOpenSession(int result) {
  TraceHandler(__func__, result);
  SetLoadState(kLoadSessionOpen);
  if (result == CSErrTimedOut) return OnLoginTimedOut();
  if (result == 0) loginRetry_.LoggedIn();
  hasSceneListInfo_ = uiCtrl_.GetSessionInfo(sceneListInfo_);
  // Only an open session can ask where to register.
  if (result == CSErrAuthNeeded) return AskForRegistration("");
  if (IsCsError(result, Settings().GetString("[ErrorMessages]socketCall002"))) return;
  // A hub's error or stand-alone notice keeps the next login out of the scene, not every later one.
  if (std::exchange(enterAfterLogin_, true)) EnterScene("", "", "", "");
}

void CKorvoObjectList::OnLoginTimedOut() {
  AddSystemLine(0, Settings().GetString("[CommonString]connectFailed"));
  ShowErrorBox(FormatSetting("[ErrorMessages]csLoginError", sessionParams_.server));
  if (ConnectionSettingsPrompt* prompt = ConnectionSettingsPrompt::Get()) prompt->AskConnectionSettings();
  if (std::exchange(reconnect_, false)) PostMessage(WM_KORVO_UI_RECONNECT);
}

void CKorvoObjectList::OnAuthUrl(int result) {
  TraceHandler(__func__, result);
  if (IsCsError(result, Settings().GetString("[ErrorMessages]socketCall003"))) return;
  if (const CcsSession* session = uiCtrl_.GetSession()) AskForRegistration(session->GetAuthUrl());
}

void CKorvoObjectList::AskForRegistration(const std::string& url) {
  const std::string& askedFor = sceneParams_.sceneName;
  CKorvoRegisterDlg dialog(askedFor.empty() ? sessionParams_.server : askedFor, url, &control_.GetWindow());
  if (control_.RunModal(dialog) == IDOK) PostMessage(WM_KORVO_UI_RECONNECT);
}

void CKorvoObjectList::OnHubMessage(int kind) {
  TraceHandler(__func__, kind);
  const CcsSession* session = uiCtrl_.GetSession();
  const bool fatal = kind == CSHubError || kind == CSHubStandAlone;
  if (!session || !(fatal || kind == CSHubInformation || kind == CSHubWarning)) return;
  if (fatal) enterAfterLogin_ = false;

  const std::string received = session->GetHubMessage();
  const std::string text(
      Trim(received.empty() ? Settings().GetString("[ErrorMessages]csError009") : received));
  if (text.starts_with("http")) {
    control_.ShowDocument(BeforeFirstBlank(text), Contains(text, " ") ? AfterFirstBlank(text) : "_self");
  } else if (fatal) {
    ShowErrorBox(text);
  } else {
    ShowInfoBox(text);
  }
}

void CKorvoObjectList::OnLostServer() {
  TraceHandler(__func__, 0);
  loginRetry_.Lost();
  KeepGroupsToRejoin();
  OnObjectPreDelete(true);
  // The public chat stays for its window, with the user as its only member.
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_CHANGED, publicGroup_, kPosted);
  // Its last totals are no longer true, and the lists now count what they hold.
  hasSceneListInfo_ = false;
  const CcsSession* session = uiCtrl_.GetSession();
  if (session && !session->IsLoggedIn()) return OnLoginRefused();
  if (++serverLosses_ > Settings().GetInt("[Firewall]automaticreconnect")) {
    ShowErrorBox(FormatSetting("[ErrorMessages]csError004", sessionParams_.server));
  }
  PostMessage(WM_KORVO_UI_RECONNECT);
}

// The chats that the user had joined, for the next entry; a loss before it has none of its own to add.
void CKorvoObjectList::KeepGroupsToRejoin() {
  for (const ModelKey key : records_.KeysOf(kHandleGroup)) {
    const std::string name = GetHandleName(key);
    if (key != publicGroup_ && HasChatWindow(key)) loginRetry_.KeepGroup(name);
  }
}

void CKorvoObjectList::OnLoginRefused() {
  const std::string text = FormatSetting("[ErrorMessages]csLoginRefused", sessionParams_.server);
  AddSystemLine(0, text);
  const os::Ticks pause = loginRetry_.Refused(os::NowTicks());
  TraceMessage("CKorvoObjectList: the server refused the login; the next one follows in %lld ms\n",
               static_cast<long long>(pause));
  // The refused session goes now; a session of its own would go on sending until then.
  RequestCloseSession();
  if (loginRetry_.IsFirstRefusal()) ShowErrorBox(text);
}

void CKorvoObjectList::OnOpenScene(int result) {
  TraceHandler(__func__, result);
  SetLoadState(kLoadSceneOpen);
  if (IsCsError(result, Settings().GetString("[ErrorMessages]socketCall004"))) {
    if (result == CSErrNicknameNotAllowed) AskForAnotherNickname();
    return;
  }
  // The answer was posted, so the user may have left again.
  CcsSession* session = uiCtrl_.GetSession();
  CcsScene* scene = session ? session->GetCurrentScene() : nullptr;
  if (!scene) return;

  FileCurrentScene(*scene);
  FileOwnAvatar(*session->GetMyAvatar());
  ApplyHorizon(*session);
  RequestGroupStart("", "", kGroupAccessOpen, true);
  StartGroupsOfWorld();
  for (const std::string& name : loginRetry_.TakeGroups())
    RequestGroupStart(name, std::to_string(OwnVoiceLanguage()), kGroupAccessOpen, true);
  RequestGroupList();
  RequestAvatarAll();
  if (!hasSceneListInfo_) RequestSceneList();
}

// The dialog of the first login; its own end, where the world fixes the name, leaves the place refused.
void CKorvoObjectList::AskForAnotherNickname() {
  CKorvoEntryDlg dialog(&control_.GetWindow());
  if (control_.RunModal(dialog) == CKorvoEntryDlg::kChosen) {
    EnterScene("", "", "", "");
    return;
  }
  // Without another name the place stays closed, so the chat says why and, where it can, how to go on.
  AddSystemLine(0, Settings().GetString("[ErrorMessages]csError041"));
  if (CKorvoEntryDlg::IsNicknameFixed()) return;
  AddSystemLine(0, Settings().GetString("[ErrorMessages]csNicknameRetry"));
  TheApp().SetRefusedNickname(Settings().GetString("[Public Info]userName"));
}

void CKorvoObjectList::FileCurrentScene(CcsScene& scene) {
  const ModelKey listed = FindHandle(&scene);
  const ModelKey previous =
      std::exchange(currentScene_, listed != 0 ? listed : AddHandle(kHandleScene, scene));
  NotifyListeners(kListenScenes, listed != 0 ? WM_KORVO_OBJ_CHANGED : WM_KORVO_OBJ_NEW, currentScene_,
                  kPosted);
  if (previous != currentScene_) NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, previous, kPosted);
}

void CKorvoObjectList::FileOwnAvatar(CcsAvatar& avatar) {
  if (!SetHandleObject(ownAvatar_, avatar)) {
    ownAvatar_ = AddHandle(kHandleAvatar, avatar);
    NotifyListeners(kListenAvatars3d, WM_KORVO_OBJ_NEW, ownAvatar_, kPosted);
    NotifyListeners(kListenAvatars, WM_KORVO_OBJ_NEW, ownAvatar_, kPosted);
  }
  SetAvatarInfo(ownAvatar_);
  if (CKorvoPublicInfo* info = GetPublicInfo(ownAvatar_)) info->ExtractPublicInfo(nullptr);
  NotifyListeners(kListenAvatars3d, WM_KORVO_OBJ_CHANGED, ownAvatar_, kPosted);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, ownAvatar_, kPosted);
}

void CKorvoObjectList::StartGroupsOfWorld() {
  for (int number = 1;; ++number) {
    const std::string nameKey = "[World Params]chatgroup" + std::to_string(number);
    const std::string languageKey = "[World Params]chatgrouplang" + std::to_string(number);
    std::string name;
    if (!Settings().GetString(nameKey, name)) return;
    TraceMessage("CKorvoObjectList::check group %s (%s)\n", nameKey.c_str(), languageKey.c_str());
    RequestGroupStart(name, Settings().GetString(languageKey), kGroupAccessWorld, true);
    Settings().SetString(nameKey, "");  // once for each reading of a world file
  }
}

void CKorvoObjectList::OnNewScene(int, Ticket ticket) {
  const auto scene = EventObject<CcsScene>(__func__, ticket);
  if (!scene) return;
  const ModelKey key = AddHandle(kHandleScene, *scene);
  TraceHandler(__func__, 0, ticket, key, GetHandleName(key));
  NotifyListeners(kListenScenes, WM_KORVO_OBJ_NEW, key, kPosted);
}

void CKorvoObjectList::OnPreDeleteScene(int, Ticket ticket) {
  const ModelKey key = FindHandle(EventObject<CcsScene>(__func__, ticket).get());
  DropScene(key);
  TraceHandler(__func__, 0, ticket, key);
}

void CKorvoObjectList::DropScene(ModelKey key) {
  NotifyListeners(kListenScenes, WM_KORVO_OBJ_PREDELETE, key, kSent);
  RemoveHandle(key);
}

void CKorvoObjectList::OnSceneList() {
  NotifyListeners(kListenScenes, WM_KORVO_OBJ_LISTDONE, currentScene_, kPosted);
  AskForNextSceneUrl();
}

void CKorvoObjectList::OnSceneUrl(int result) {
  FollowChosenScene(result);
  AskForNextSceneUrl();
}

void CKorvoObjectList::FollowChosenScene(int result) {
  const CcsScene* scene = WrapperOf<CcsScene>(sceneAwaitingUrl_);
  if (!scene) return;
  const std::string url = scene->GetUrl();
  // The answer does not say which scene it is about: this one was for a place that was chosen earlier.
  if (result != 0 || url.empty()) {
    // Once its own question has failed, the address that the model learns later leads nowhere.
    if (!scene->IsUrlPending()) sceneAwaitingUrl_ = 0;
    return;
  }
  TraceHandler(__func__, result, 0, std::exchange(sceneAwaitingUrl_, 0), url);
  OpenLink(url);
}

void CKorvoObjectList::AskForNextSceneUrl() {
  if (IsSceneUrlPending(sceneAwaitingUrl_) || IsSceneUrlPending(sceneUrlAsked_)) return;
  for (const ModelKey key : records_.KeysOf(kHandleScene)) {
    CcsScene* scene = WrapperOf<CcsScene>(key);
    if (!scene || TestHandleFlag(key, kHandleUrlAsked) || !IsSceneAlias(GetHandleName(key))) continue;
    // Forced: a question that the user's own pushed aside still waits for its lost answer.
    if (scene->ReqUrl(true) != 0) return;  // not in a place now: the next list goes on
    SetHandleFlag(key, kHandleUrlAsked, true);
    sceneUrlAsked_ = key;
    return;
  }
}

bool CKorvoObjectList::IsSceneUrlPending(ModelKey key) const {
  const CcsScene* scene = WrapperOf<CcsScene>(key);
  return scene && scene->IsUrlPending();
}

}  // namespace korvo
