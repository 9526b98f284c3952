// What the user asks for in the lists, menus and 3D views.

#include <utility>

#include "control/app/app.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/names.h"
#include "session/object_list.h"

namespace korvo {

// Ties each user-interface message to a handler, which checks its key and passes the wish on as a
// request, a call on control_ or a notification to listeners. Part of what listeners need travels
// as flags on the handle: a flag is raised, the listeners are told, and the flag comes down
// afterwards. Going to a scene can take two steps, with sceneAwaitingUrl_ holding the scene whose
// address has been asked for. View events take their own path through OnUIViewEvent, which hands
// on either a key or a text.
void CKorvoObjectList::RouteViewRequests() {
  On(WM_KORVO_UI_GOTOSCENE, &CKorvoObjectList::OnUIGotoScene);
  On(WM_KORVO_UI_LOCATE, &CKorvoObjectList::OnUILocate);
  On(WM_KORVO_UI_IGNORE, &CKorvoObjectList::OnUIIgnore);
  On(WM_KORVO_UI_JOINGROUP, &CKorvoObjectList::OnUIJoinGroup);
  On(WM_KORVO_UI_CALLPEER, &CKorvoObjectList::OnUICallPeer);
  On(WM_KORVO_UI_LEAVECHAT, &CKorvoObjectList::OnUILeaveChat);
  On(WM_KORVO_UI_RELOADSCENE, &CKorvoObjectList::OnUIReloadScene);
  On(WM_KORVO_UI_VIEWEVENT, &CKorvoObjectList::OnUIViewEvent);
  On(WM_KORVO_UI_SHOWDOCUMENT, &CKorvoObjectList::OnUIShowDocument);
  On(WM_KORVO_UI_RECONNECT, &CKorvoObjectList::OnUIReconnect);
}

void CKorvoObjectList::OnUIGotoScene(ModelKey key) {
  // Dropped before the checks, so a choice that is then turned down still ends the earlier wait.
  sceneAwaitingUrl_ = 0;
  CcsScene* scene = WrapperOf<CcsScene>(key);
  if (!scene || key == currentScene_) return;
  // Zero or less means no limit. With a limit of 20, a scene that already has 20 users is refused,
  // since the newcomer would be one too many.
  const int limit = Settings().GetInt("[MultiUser]maxSceneUsers");
  if (limit > 0 && GetUserCount(key) >= limit)
    return ShowErrorBox(Settings().GetString("[ErrorMessages]csError030"));

  const std::string name = GetHandleName(key);
  // A name that is no alias serves as the link itself; an alias needs its address from the scene
  // first.
  if (!IsSceneAlias(name)) return OpenLink(name);
  // This question takes the place of one that the model asked of its own accord, which it asks again.
  if (sceneUrlAsked_ != key && IsSceneUrlPending(sceneUrlAsked_)) {
    ClearHandleFlag(std::exchange(sceneUrlAsked_, 0), kHandleUrlAsked);
  }
  // Noted before the request goes out, so the key is in place however soon an answer comes.
  sceneAwaitingUrl_ = key;
  scene->ReqUrl(true);
}

void CKorvoObjectList::OnUIReloadScene() {
  RequestCloseScene(false);
  // The name is looked up after the close request, so currentScene_ must still hold the old scene
  // here.
  EnterScene(GetHandleName(currentScene_), "", Settings().GetString("[Server]3dscene"), "");
}

void CKorvoObjectList::OnUIReconnect() {
  // Called off first, so that the retry does not start a login beside the one requested below.
  loginRetry_.Cancel();
  RequestCloseSession();
  RequestOpenSession(true);
}

// Objects are reached through a flag and a forced notification to the 3D listeners. An avatar
// inside the horizon is beamed to at once, one outside it needs its position requested first.
void CKorvoObjectList::OnUILocate(ModelKey key) {
  if (key == ownAvatar_) return;
  if (GetHandleType(key) == kHandleTagObject) {
    NotifyWithFlag(kHandleLocate, kListenObjects3d, WM_KORVO_OBJ_CHANGED, key, kSent, kForced);
    TheApp().PlaySoundFile(kSoundBeamToObject);
  } else if (TestHandleFlag(key, kHandleInsideHorizon)) {
    BeamToAvatar(key);
  } else {
    RequestAvatarPosition(key);
  }
}

void CKorvoObjectList::OnUIIgnore(ModelKey key) {
  if (GetHandleType(key) != kHandleAvatar || key == ownAvatar_) return;
  const bool ignored = SetHandleFlag(key, kHandleIgnored, false);
  // Raised just for the two notifications, so that listeners can tell the end of ignoring from
  // other changes.
  if (!ignored) SetHandleFlag(key, kHandleIgnoreEnded, true);
  NotifyListeners(kListenAvatars3d, WM_KORVO_OBJ_CHANGED, key, kSent, kForced);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, key, kSent, kForced);
  ClearHandleFlag(key, kHandleIgnoreEnded);
}

void CKorvoObjectList::OnUIJoinGroup(ModelKey key, const std::string& name) {
  if (!HasHandle(key)) {
    // The group of a list row has gone. Starting one without a name would mean the public chat.
    if (name.empty()) return;
    // A stale key falls back on the name: a group now bearing it is joined, and a new one is
    // started only when the lookup gives 0.
    key = FindHandleByName(name, kHandleGroup);
  }
  if (key != 0) {
    RequestGroupJoin(key, true);
  } else {
    RequestGroupStart(name, std::to_string(OwnVoiceLanguage()), kGroupAccessOpen, true);
  }
}

void CKorvoObjectList::OnUILeaveChat(ModelKey key, const std::string& name) {
  // A key without a handle lands here too, and the group is then sought by name. For an avatar,
  // nothing happens unless a chat window exists.
  if (GetHandleType(key) != kHandleAvatar) {
    LeaveGroup(HasHandle(key) ? key : FindHandleByName(name, kHandleGroup));
  } else if (const ChatWindow* window = GetChatWindow(key)) {
    HangupPeer(window->GetHandle());
  }
}

void CKorvoObjectList::OnUIShowDocument(const std::string& url, const std::string& target) {
  TraceMessage("CKorvoObjectList::OnUIShowDocument( %ld, %lx ) called\n", reinterpret_cast<long>(url.c_str()),
               reinterpret_cast<unsigned long>(target.c_str()));
  control_.ShowDocument(url, target);
}

void CKorvoObjectList::OnUIViewEvent(WPARAM subject, std::uint32_t bits) {
  // The bits decide what subject holds, so they must be tested before it is converted: a key
  // without these two bits, a text with either.
  if (!(bits & (kViewEventStatusText | kViewEventNewAvatar)))
    return FollowPointer(ParamAs<ModelKey>(subject));
  const std::string text = ParamAs<std::string>(subject);
  if (bits & kViewEventStatusText) control_.ShowStatus(text);
  if (bits & kViewEventNewAvatar) ChangeOwnAvatar(text);
}

void CKorvoObjectList::ChangeOwnAvatar(const std::string& url) {
  const bool viscape = HasExtension(url, ".svr");
  // Stored before the control is asked, so the setting keeps the new address even if the control
  // reports failure.
  Settings().Store(viscape ? "[MultiUser]avatarViscapeDefinition" : "[MultiUser]avatarVrmlDefinition", url,
                   true);
  const bool changed =
      viscape ? control_.SetAvatarViscapeDefinition(url) : control_.SetAvatarVrmlDefinition(url);
  if (!changed) ShowInfoBox(Settings().GetString("[DialogString]setNewAvatarErr"));
}

/** The user has pointed at, picked or asked for the menu of something in the 3D view. */
void CKorvoObjectList::FollowPointer(ModelKey key) {
  if (!TestHandleFlag(key, kHandleHovered | kHandlePicked | kHandleMenuWanted)) return;
  control_.ShowStatus(GetHandleName(key));

  const CKorvoHandleType type = GetHandleType(key);
  // For other types this value is a mere filler: lists is null then, and the tab goes unused.
  const ListTabKind tab = type == kHandleAvatar ? kTabAvatars : kTabPublicObjects;
  ListTabs* lists = type == kHandleAvatar || type == kHandleTagObject ? GetListManager() : nullptr;
  if (TestHandleFlag(key, kHandlePicked)) {
    // Sent while the picked flag is still up, so listeners can see it.
    if (type == kHandleAvatar) NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, key, kSent);
    if (lists) {
      lists->SelectHandle(tab, key);
      lists->ShowTab(tab);
    }
    ClearHandleFlag(key, kHandlePicked);
  }
  if (TestHandleFlag(key, kHandleMenuWanted)) {
    // Lowered before the menu opens, so that an event handled while it is up does not ask for it
    // again.
    ClearHandleFlag(key, kHandleMenuWanted);
    if (lists) {
      lists->SelectHandle(tab, key);
      lists->ShowItemMenu(tab);
    }
  }
}

}  // namespace korvo
