#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "control/app/dialog_session.h"
#include "control/app/shell.h"
#include "platform/os/clock.h"
#include "platform/win/wnd.h"
#include "session/chat_command.h"
#include "session/chat_views.h"
#include "session/handle_table.h"
#include "session/list_views.h"
#include "session/login_dialogs.h"
#include "session/login_retry.h"
#include "session/messages.h"
#include "session/net/ccs_session.h"
#include "session/request_params.h"
#include "session/url_loader.h"
#include "session/window_list.h"

namespace korvo {

class CKorvoAnchorCheck;
class CKorvoUICtrl;

/** For `NotifyListeners`: also about an avatar that the user ignores. */
inline constexpr bool kForced = true;

/** The topic that makes a group the public chat of its scene, in every language. */
inline constexpr const char* kPublicGroupTopic = "Public";

// The access bits of chat groups, as the server reads them.
inline constexpr int kGroupAccessOpen = 0x1f;  ///< the public chat, and the groups that users start
inline constexpr int kGroupAccessJoin = 0x1b;
inline constexpr int kGroupAccessWorld = 0x57;  ///< the groups of a world file
inline constexpr int kGroupFlagStarterStays = 0x08;
inline constexpr int miGROUP_FLAG_VOICE = 0x80;

/** The stages of "[User]loadState", which the loading pictures follow. */
enum LoadState {
  kLoadSessionRequested = 2,
  kLoadSessionOpen = 4,
  kLoadSceneOpen = 6,
  kLoadGroupJoined = 8,
  kLoadGroupData = 10,
};

/** A text of a group or a private chat, as it arrived. */
struct ReceivedLine {
  ModelKey sender = 0;  ///< 0 when the model does not know them
  std::string senderName;
  std::string text;
  std::uint32_t flags = 0;  ///< `ChatLineFlag` bits
  bool whisper = false;
};

/** The client's model of its session: every scene, avatar, chat group, private chat and shared object that
 *  the user can see, each filed under a key with a word of flags.
 *
 *  Views hold keys, never network objects. They register for the kinds that they show, get WM_KORVO_OBJ_*
 *  notifications, and ask for actions with WM_KORVO_UI_* messages to this hidden window. An absent key never
 *  fails loudly: the answer is 0, false, null or an empty text, and an action does nothing. A pointer that
 *  the model hands out is good until its record goes, so look it up again after a dialog.
 *  User-interface thread only. */
class CKorvoObjectList : public CWnd, public DialogSession {
 public:
  /** Throws `CResourceException` when the control has no window. `uiCtrl` must outlive the model. */
  CKorvoObjectList(Shell& control, CKorvoUICtrl& uiCtrl);
  /** No dialog that the model showed may still be open. */
  ~CKorvoObjectList() override;

  /** Null while there is none. */
  static CKorvoObjectList* GetObjectList();
  Shell& GetControl() const { return control_; }
  CKorvoUICtrl* GetUICtrl() const { return &uiCtrl_; }

  // ---- The session as a whole

  /** 0 until the first scene is entered, then the same for good. */
  ModelKey GetOwnAvatarKey() const { return ownAvatar_; }
  /** Stays after the scene is closed, until the next is entered or the server is lost. */
  ModelKey GetCurrentSceneKey() const { return currentScene_; }
  /** 0 while there is none. */
  ModelKey GetPublicGroupKey() const { return publicGroup_; }

  /** Whether the server sends its totals. They are refreshed at every tick. */
  bool HasSceneListInfo() const { return hasSceneListInfo_; }
  const SceneListInfo& GetSceneListInfo() const { return sceneListInfo_; }

  /** Set on entering the avatar library, for the 3D bridges; closing a scene or the session clears it. */
  void SetAvatarChanged(bool changed) { avatarChanged_ = changed; }
  bool IsAvatarChanged() const { return avatarChanged_; }
  /** How a settings dialog tells whoever opened it that a new login is wanted. */
  void SetReconnect(bool wanted) { reconnect_ = wanted; }
  bool GetReconnect() const { return reconnect_; }

  /** The credentials that go with the next login. */
  void SetAuthentication(const std::string& id, const std::string& password) override;
  std::string GetAuthenticationPassword() const override { return sessionParams_.password; }

  /** As those of `CKorvoUICtrl`. */
  CKorvoTimerClient* AddTimerClient(CWnd* window, int period) override;
  void RemoveTimerClient(CKorvoTimerClient* client) override;

  // ---- Listeners

  /** Null is ignored. A window that is added twice is notified twice. */
  void AddListener(CWnd* window, CKorvoListenerKind kind);
  void RemoveListener(CWnd* window, CKorvoListenerKind kind);
  /** Sends (`kSent`) or posts (`kPosted`) the key and its flags to the listeners of one kind. Nobody hears
   *  of an absent key, nor of an ignored avatar unless `kForced`. True when every delivery returned non-zero.
   */
  bool NotifyListeners(CKorvoListenerKind kind, UINT message, ModelKey key, bool sync, bool force = false);

  // ---- Records

  /** The key of the object's record, which is made if need be. 0 when all 65,535 keys are in use. */
  ModelKey AddHandle(CKorvoHandleType type, CcsObject& object);
  ModelKey AddHandle(SharedObjectId id);
  /** Gives an avatar its `CKorvoPublicInfo`, or a shared object its `CKorvoObjectRecord`, unless it has one.
   */
  void SetAvatarInfo(ModelKey key);
  bool SetHandleObject(ModelKey key, CcsObject& object) { return records_.SetObject(key, object); }
  /** Notifies nobody. */
  bool RemoveHandle(ModelKey key);

  bool HasHandle(ModelKey key) const { return records_.Find(key) != nullptr; }
  CKorvoHandleType GetHandleType(ModelKey key) const;
  ModelKey FindHandle(const CcsObject* object) const { return records_.KeyOf(object); }
  ModelKey FindHandle(SharedObjectId id) const { return records_.KeyOf(id); }
  /** By exact display name. This one walks the records of that type. */
  ModelKey FindHandleByName(std::string_view name, CKorvoHandleType type) const;

  /** With `set`, sets the bits. Without, it TOGGLES them: all are cleared if any is set, else all are set.
   *  Returns whether any is set afterwards. */
  bool SetHandleFlag(ModelKey key, std::uint32_t bits, bool set);
  void ClearHandleFlag(ModelKey key, std::uint32_t bits);
  /** Whether any of the bits is set. */
  bool TestHandleFlag(ModelKey key, std::uint32_t bits) const;

  // ---- Lookups

  /** An avatar's nickname, without its pre-name and post-name unless `full`; a peer's partner's; a scene's
   *  name, or its URL for a name that begins with 0x01; a group's topic, or the title of the public chat; a
   *  shared object's name. */
  std::string GetHandleName(ModelKey key, bool full = false) const;
  /** An avatar's post-name, or its pre-name. */
  std::string GetNicknamePart(ModelKey key, bool post) const;
  /** The info object of an avatar. */
  CKorvoPublicInfo* GetPublicInfo(ModelKey key) const;
  /** The info object of a shared object. */
  CKorvoObjectRecord* GetHandleInfo(ModelKey key) const;
  /** The wrapper of an avatar, a scene or a group. */
  CcsObject* GetHandleObject(ModelKey key) const;
  SharedObjectId GetObjectId(ModelKey key) const;
  /** The server's id of an avatar. */
  std::uint32_t GetAvatarId(ModelKey key) const;
  /** False, with `pose` unchanged, until the avatar's position is known. */
  bool GetAvatarPosition(ModelKey key, WorldPose& pose) const;
  ModelKey GetPeerPartner(ModelKey key) const;
  /** The avatars in a scene, or the members of a group. */
  int GetUserCount(ModelKey key) const;
  /** False only for an avatar whose client type has no body. */
  bool IsShownIn3D(ModelKey key) const;
  bool IsBot(ModelKey key) const;
  /** The URL of an avatar's model: the user's own until the avatar's has arrived. */
  std::string GetAvatarDefinition(ModelKey key) const;
  /** What a 3D view loads for an avatar or a scene. `base` is `full` without a "2" before the extension. An
   *  empty `fallback` gets the default world. All three stay as they are while nothing is known. */
  void GetAvatarUrls(ModelKey key, std::string& full, std::string& base, std::string& fallback) const;

  /** These two are null while the layout has none. */
  static ChatTabs* GetChatManager() { return ChatTabs::Get(); }
  static ListTabs* GetListManager() { return ListTabs::Get(); }
  /** See `ChatTabs::GetChatWindow`. */
  ChatWindow* GetChatWindow(ModelKey key) const;
  /** For an avatar or a group. False for the public chat while it is muted. */
  bool HasChatWindow(ModelKey key) const;

  // ---- Requests. Each is true when it was handed on; its answer comes as notifications.

  /** Logs in to "[Server]server", and then enters the place that the settings name. `force` first asks a
   *  new user for a nickname. Only a `SoftwareDownload` passes itself. False without a server or a port. */
  bool RequestOpenSession(bool force, SoftwareDownload* download = nullptr);
  bool RequestCloseSession();
  bool RequestAuthUrl();
  /** Shows the entry dialog while the user has the default name. */
  void AskUserName();

  /** Stores a place in the settings and enters it; an empty `scene` means the one that is stored. Close the
   *  current scene first. With a `frameset` the place is entered by loading that page. */
  bool EnterScene(const std::string& scene, const std::string& sname, const std::string& scene3d,
                  const std::string& frameset);
  bool RequestOpenScene(const std::string& scene, const PlaceView& view);
  bool RequestCloseScene(bool resetColours);
  /** The 3D view that a URL needs; with null, that of the current scene, or before the first one that of
   *  "[Server]3dscene". The answer is remembered. */
  Mode3d GetBrowserType(const char* url);
  /** Shows the VRML view ahead of the login, if "[Server]3dscene" needs it. */
  void OpenWorldScene();

  bool RequestSceneList();
  bool RequestAvatarAll();
  bool RequestAvatarPublicInfo(ModelKey key);
  bool RequestAvatarDefinition(ModelKey key);
  bool RequestAvatarIpAddress(ModelKey key);
  bool RequestAvatarPosition(ModelKey key);
  bool RequestGroupList();
  bool RequestGroupMemberList(ModelKey key, bool force);
  bool RequestGroupDescription(ModelKey key, bool force);
  /** An empty name starts the public chat. `topic` is the number of the group's voice language. */
  bool RequestGroupStart(const std::string& name, const std::string& topic, int access, bool force);
  /** For a group that the user is in, only selects its window. */
  bool RequestGroupJoin(ModelKey key, bool force);
  /** For an avatar that the user is chatting with, only selects that window. */
  bool RequestPeerCall(ModelKey key, int parameter, int value);

  /** False for the results 0 and 1. Any other is acted on: most are shown in an error box, in which
   *  `context` says what was being tried. */
  bool IsCsError(int code, const std::string& context);

  // ---- Chat

  /** Sends to a group, or whispers to one member of it. A line that cannot be sent, or that is given up
   *  unacknowledged later, is marked in its chat as not delivered. */
  void SendGroupCommand(ModelKey key, const std::string& text, ModelKey whisperKey = 0);
  void SendPeerText(ModelKey key, const std::string& text);
  /** Sends a chat command without visible text to the public chat. */
  void SendPublicCommand(char type, std::string_view payload);
  /** While muted, nothing of the public chat is shown or spoken; only the world's shared events and object
   *  messages still pass. The others are told. */
  void SetMutePublic(bool mute);
  bool IsPublicMuted() const { return publicMuted_; }
  /** These two remove the chat window, also when it is the caller. */
  void LeaveGroup(ModelKey key);
  void HangupPeer(ModelKey key);
  void SendPeerAnswer(ModelKey key, CSPeerAnswer answer);
  void SetTyping(bool typing);
  /** `code` is "0" moderation starts, "1" it ends, "2" the user is a star, "3" no longer. */
  void OnModeration(ModelKey key, std::string_view code, const std::string& moderator);

  // These four are valid only during WM_KORVO_OBJ_DATA. The last two give 0 for a member who is not in the
  // model, but always a name.
  ReceivedLine GetGroupData(ModelKey key) const;
  ReceivedLine GetPeerData(ModelKey key) const;
  ModelKey GetMemberJoined(ModelKey key, std::string& name) const;
  ModelKey GetMemberLeft(ModelKey key, std::string& name) const;

  // ---- Avatars in the world

  /** Announces a gesture or shared event to the 3D views, as a change with `kHandleGesture`. */
  void PlayGesture(ModelKey key, char type, const std::string& payload);
  /** The last one announced. `type` is CHATCMD_TEXTGESTURE or CHATCMD_GESTURE. */
  void GetGesture(char& type, std::string& payload) const;
  void SetMyPosition(const WorldPose& pose);
  /** The network's moved event, which `CKorvoUICtrl` calls directly. It only sets `kHandleMoved`. */
  void OnAvatarMoved(int, CcsObject::Ticket ticket);

  // ---- Shared objects

  /** Applies the payload of a CHATCMD_OBJMESSAGE. */
  void ParseObjectMessage(std::string_view text);
  /** Asks the object service for the public objects. */
  void RequestSceneObjectList();
  /** Sends a text of `CKorvoObjectMessage`'s writers, if the public chat has a window to get the answer. */
  void SendObjectRequest(const std::string& request);
  /** Asks the service to move an object. The record changes when the service confirms. */
  void OnObjectMoved(ModelKey key, const WorldPose& pose);
  /** 0, or -1 with `pose` unchanged for an absent key. */
  int GetObjectPosition(ModelKey key, WorldPose& pose) const;
  /** Where a dropped object goes: three units from the user, facing them. 0, or -1 without an own avatar. */
  int GetMyPosition(WorldPose& pose) const;
  std::string GetObjectWorldUrl(ModelKey key) const;
  /** Removes every shared object; with `all` also every scene, and the avatars and groups other than the
   *  user's own and the public chat. The views are told. */
  void OnObjectPreDelete(bool all);

  // ---- Links

  /** Follows a link to a world file, a local scene file or a scene of the current server. */
  void OpenLink(const std::string& url);
  /** Queues a link of the 3D world, to be classified and then followed or shown. */
  void AddAnchorCheck(const std::string& url, const std::string& target, const std::string& scene,
                      const std::string& sname);
  /** The anchor parameters that `AddAnchorCheck` takes: "target", "scene", "sname"; empty from 3 on. */
  static std::string GetAnchorParamName(int index);
  /** True, with `link` replaced by its path, when the link names a local file. */
  bool ParseWorldUrl(std::string& link) const;
  /** Reads a world file that came from `url`, and switches to the server and the place that it names. A file
   *  that is no world to go to leaves the user where they are. */
  void ApplyWorldFile(const std::string& file, const std::string& url);
  void MakeAbsolute(const std::string& base, std::string& path) const { control_.MakeAbsolute(base, path); }

 private:
  using Ticket = CcsObject::Ticket;

  /** Null unless the key's record holds a wrapper of this class. */
  template <class Wrapper>
  Wrapper* WrapperOf(ModelKey key) const {
    const CKorvoHandleRecord* record = records_.Find(key);
    return record ? dynamic_cast<Wrapper*>(record->object.get()) : nullptr;
  }

  // Records and notifications
  void NotifyWithFlag(std::uint32_t flag, CKorvoListenerKind kind, UINT message, ModelKey key, bool sync,
                      bool force = false);
  void InitialiseVoiceAndColour(ModelKey key, CKorvoPublicInfo& info);
  static int OwnVoiceLanguage();
  std::string GetSceneUrlOrName(ModelKey key) const;
  std::string GetMemberName(ModelKey key) const;
  ChatWindow* GetPublicChatWindow() const;
  void AddSystemLine(ModelKey chat, const std::string& text) const;
  void ReportUndelivered(ModelKey chat, const std::string& text);
  bool AreChatTabsFull() const;
  void OpenChatWindow(ChatWindowType type, ModelKey key, const std::string& title);
  bool SelectChatWindow(ModelKey key);
  void CloseChatWindow(ModelKey key);
  void DropAvatar(ModelKey key);
  void DropScene(ModelKey key);
  void DropGroup(ModelKey key);
  void DropSharedObject(ModelKey key);

  // Requests
  bool StartPlugInUpdate();
  void EndPlugInUpdate(const SoftwareDownload& download);
  static void SetLoadState(LoadState state);
  bool RequestOfAvatar(UINT request, ModelKey key);
  bool RequestOfGroup(UINT request, ModelKey key, bool force, int access = 0);
  void LoadFrameset(const std::string& frameset);
  void ShowGeneralError(int code, const std::string& context);
  bool IsGroupRequestError(int result, Ticket ticket, std::string_view contextKey);

  // Session and scene events
  void RouteSessionEvents();
  void OnOpenSession(int result);
  void OnLoginTimedOut();
  void OnAuthUrl(int result);
  void AskForRegistration(const std::string& url);
  void OnHubMessage(int kind);
  void OnLostServer();
  /** Logs in again after a pause that doubles with each refusal in a row. */
  void OnLoginRefused();
  void KeepGroupsToRejoin();
  void AskForAnotherNickname();
  void OnOpenScene(int result);
  void FileCurrentScene(CcsScene& scene);
  void FileOwnAvatar(CcsAvatar& avatar);
  void StartGroupsOfWorld();
  void OnNewScene(int, Ticket ticket);
  void OnPreDeleteScene(int, Ticket ticket);
  void OnSceneList();
  void OnSceneUrl(int result);
  void FollowChosenScene(int result);
  /** A listed place comes by number, and its properties would show that as its address. The server is
   *  asked for the places' addresses one at a time, for it answers only the latest question. */
  void AskForNextSceneUrl();
  bool IsSceneUrlPending(ModelKey key) const;
  void OnTick();
  void RemindOfPendingCalls();
  void ReadSceneListInfo();
  /** The server pushes at most the count of this place and the total, so the other places' counts go
   *  stale when a member comes or goes here, or the total changes: by the pushed counts where the server
   *  sends them, else by the members who enter or leave. */
  void MarkSceneListStale() { sceneListStale_ = true; }
  void RefreshStaleSceneList();

  // Avatar events
  void RouteAvatarEvents();
  void OnNewAvatar(int, Ticket ticket);
  void OnPreDeleteAvatar(int, Ticket ticket);
  void OnAvatarPublicInfo(int result, Ticket ticket);
  void OnAvatarIpAddress(int result, Ticket ticket);
  void OnAvatarDefinition(int, Ticket ticket);
  void OnAvatarPosition(int result, Ticket ticket);
  void OnAvatarEnterHorizon(int, Ticket ticket);
  void OnAvatarLeftHorizon(int, Ticket ticket);
  void BeamToAvatar(ModelKey key);

  // Group events
  void RouteGroupEvents();
  void OnGroupNew(int, Ticket ticket);
  void OnGroupPreDelete(int, Ticket ticket);
  void OnGroupStart(int result, Ticket ticket);
  void OnGroupJoin(int result, Ticket ticket);
  void OnGroupList();
  void OnGroupMemberJoined(int, Ticket ticket);
  void OnGroupMemberLeft(int, Ticket ticket);
  void OnGroupMemberList(int, Ticket ticket);
  void OnGroupData(std::uint32_t flags, Ticket ticket);
  void OnGroupDescription(int, Ticket ticket);
  void OpenPublicChat(ModelKey key, bool isNew);
  void OpenGroupChat(ModelKey key);
  void SetGroupLanguage(ModelKey key, int language);

  // Moderation
  void StartModeration(ModelKey group, const std::string& moderator);
  void EndModeration(ModelKey group);
  void SetStar(ModelKey group, bool star);

  // Peer events
  void RoutePeerEvents();
  void OnPeerCall(int answer, Ticket ticket);
  void OnPeerRing(int status, Ticket ticket);
  void OnPeerHangup(int, Ticket ticket);
  void OnPeerData(std::uint32_t fromPartner, Ticket ticket);
  void OnPeerPartnerLeft(int, Ticket ticket);
  void OnPreDeletePeer(int, Ticket ticket);
  bool EndPendingCall(Ticket peer);
  void ReportCallAnswer(int answer, Ticket ticket, ModelKey peer);
  void ActOnInvitation(ModelKey peer, int answer);

  // Requests of the views
  void RouteViewRequests();
  void OnUIGotoScene(ModelKey key);
  void OnUILocate(ModelKey key);
  void OnUIIgnore(ModelKey key);
  void OnUIJoinGroup(ModelKey key, const std::string& name);
  void OnUICallPeer(ModelKey key);
  void OnUILeaveChat(ModelKey key, const std::string& name);
  void OnUIReloadScene();
  void OnUIViewEvent(WPARAM subject, std::uint32_t bits);
  void OnUIShowDocument(const std::string& url, const std::string& target);
  void OnUIReconnect();
  void ChangeOwnAvatar(const std::string& url);
  void FollowPointer(ModelKey key);

  // Shared objects
  CKorvoListenerKind ListenerKindOf(const CKorvoObjectMessage& message) const;
  void NotifyObjectViews(CKorvoListenerKind kind, UINT message, ModelKey key);
  void ApplyListedObject(const CKorvoObjectMessage& message, const CKorvoObjectMessage::Object& object);
  void ApplyDeletedObject(CKorvoListenerKind kind, ModelKey key);

  // Links
  void OnAnchorChecked(const CKorvoAnchorCheck& check);
  void OnUrlLoaded(int status, CKorvoUrlLoader* loader);
  void ShowWorldNotLoaded(const std::string& url);

  Shell& control_;
  CKorvoUICtrl& uiCtrl_;
  CKorvoTimerClient* timerClient_ = nullptr;

  HandleTable records_;
  std::array<WindowList, kListenerKindCount> listeners_;
  ModelKey ownAvatar_ = 0;
  ModelKey currentScene_ = 0;
  ModelKey publicGroup_ = 0;
  ModelKey sceneAwaitingUrl_ = 0;  // the place the user goes to, once its address comes
  ModelKey sceneUrlAsked_ = 0;     // the place whose address the model asked for last
  std::uint16_t nextColourId_ = 1;

  CKorvoSessionParams sessionParams_;  // of the last login
  CKorvoSceneParams sceneParams_;      // of the last scene asked for
  PlaceView browserType_;
  bool enterAfterLogin_ = true;
  bool avatarChanged_ = false;
  bool reconnect_ = false;
  int serverLosses_ = 0;
  LoginRetry loginRetry_;
  bool hasSceneListInfo_ = false;
  SceneListInfo sceneListInfo_;
  bool sceneListStale_ = false;
  os::Ticks sceneListAsked_ = 0;  // 0: not in this session
  std::unique_ptr<SoftwareDownload> download_;
  bool downloadEnded_ = false;

  bool publicMuted_ = false;
  std::uint32_t lastDataStatus_ = 0;
  char gestureType_ = 0;
  std::string gesturePayload_;

  std::unordered_map<Ticket, ModelKey> pendingCalls_;  // the user's unanswered calls, and whom they are to
  int cyclesSinceWaitingSound_ = 0;
  int infoTimeout_ = 0;

  ComPtr<CKorvoUrlLoader> worldLoader_;
  std::deque<std::shared_ptr<CKorvoAnchorCheck>> anchorChecks_;
};

}  // namespace korvo
