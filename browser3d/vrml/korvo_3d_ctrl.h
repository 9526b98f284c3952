#pragma once

#include <array>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>

#include "browser3d/vrml/avatar_entry.h"
#include "browser3d/vrml/browser_observer.h"
#include "browser3d/vrml/shared_event.h"
#include "browser3d/vrml/shared_object_entry.h"
#include "browser3d/vrml/shared_zone.h"
#include "platform/os/clock.h"
#include "platform/win/wnd.h"
#include "session/url_loader.h"
#include "session/world_view.h"

namespace korvo {

class CKorvoObjectList;
class CKorvoUICtrl;
struct CKorvoTimerClient;

/** Seconds since 1970, as the browser counts them. */
inline double GetTimeSeconds() { return mv3d::Now(); }

/** The bridge between the model and the VRML browser on the same page: an unseen window that shows the
 * current scene with its members and objects there, and reports what the user and the world do.
 *
 *  The model's notifications and the browser's callbacks only flag entries and fill queues. Once a tick,
 *  `ProcessPendingChanges` turns those into changes of the scene. User-interface thread only. */
class CKorvo3dCtrl : public CWnd, public WorldView {
 public:
  /** Throws `CResourceException` when `parent` has no window. */
  explicit CKorvo3dCtrl(CWnd* parent);
  /** The model must still exist. */
  ~CKorvo3dCtrl() override;

  /** Subscribes to the model and starts looking for the browser. False without a model or once shut down. */
  bool Init();
  /** Leaves the model and the browser for good. */
  void ShutDown();

  /** One of the browser's internal objects; null while no browser is attached. */
  ComPtr<IUnknown> GetBrowserObject(int number) override;
  /** False while no browser is attached, and the caller should play the file itself. */
  bool PlayBrowserSound(const std::string& path) const;

  void PassChatText(ModelKey sender, const std::string& groupName, const std::string& text) override;

 private:
  friend class CKOBrowserObserver;

  /** A call that reaches the network. Each of those also receives, and so can change the scene, open a dialog
   * or destroy the bridge. They are therefore made when the tick's own work is done. */
  using ModelCall = std::function<void(CKorvoObjectList&)>;

  /** Something that the world wants the others, or the server, to know. */
  struct WorldEvent {
    enum Kind { kRecord, kObjectRequest, kJoinGroup, kLeaveGroup } kind;
    std::string text;
  };

  struct GroupChatLine {
    std::string group, speaker, text;
  };

  /** The browser's own events. */
  struct BrowserEvents {
    Subscription worldUrl_changed, sharedZone, event_changed;
    mv3d::EventIn set_myAvatarURL, set_myAvatarName, set_myAvatarGesture;
    mv3d::NodePtr mouseEvent;
  };

  enum SceneUrl { kWorldUrl, kSecondUrl, kDefaultWorldUrl, kSceneUrlCount };

  // Finding and leaving the browser: korvo_3d_ctrl.cpp
  bool start();
  bool FindBrowser(CWnd& window);
  void load();
  void HookBrowserEvents();
  void WatchMouseButtons();
  void ReleaseScene(bool stop);
  void DetachBrowser();
  void RemoveAllAvatars();
  void RebuildEntries();
  void OnDestroy();

  // What the model tells: notifications.cpp
  void OnObjectNew(ModelKey key);
  void OnObjectDelete(ModelKey key);
  void OnObjectUpdate(ModelKey key, std::uint32_t flags);
  void OnAvatarNew(ModelKey key);
  void OnSharedObjectNew(ModelKey key);
  void OnOwnGesture();
  void OnMemberGesture(AvatarEntry* entry);
  void OnAvatarUpdate(ModelKey key);
  void OnSharedObjectUpdate(SharedObjectEntry& entry);
  void ReadAvatarUrls(AvatarEntry& entry) const;
  ScenePose ObjectPose(ModelKey key) const;

  // The scene and the user's place in it: scenes.cpp
  void OnSceneUpdate(ModelKey key, bool typing);
  void ShowScene(ModelKey key);
  void ChangeScene(ModelKey key);
  void KeepWorld(const std::string& viewpoint);
  void ShowWorldAgain();
  void LoadWorld(const std::string& url);
  std::string TakeViewpointName();
  void OnWorldLoaded();
  void MakeBeamViewpoint();
  void BeamTo(const ScenePose& target) const;
  void SetSceneHold(bool on);
  void DefineOwnAvatar();
  void OnViewpointChanged(const mv3d::Vec3& position, const mv3d::Rotation& orientation);

  // The tick: tick.cpp
  void OnTick();
  void RequestCycle() const;
  void ReportOwnPosition();
  void ProcessPendingChanges();
  void AddToScene(const mv3d::NodePtr& node, const ZoneResidents& zone);
  void RemoveFromScene(const mv3d::NodePtr& node, const ZoneResidents& zone);

  // Avatars: avatar_nodes.cpp and avatar_pass.cpp
  AvatarEntry* FindAvatar(ModelKey key);
  AvatarEntry* FindNewAvatar(ModelKey key);
  void CreateDefaultAvatarNode();
  bool PrepareAvatarWrapper(AvatarEntry& entry);
  bool CreateAvatarWrapper(AvatarEntry& entry, bool first);
  void NameDefaultAvatar(const mv3d::NodePtr& wrapper, const std::string& name);
  void CreateAvatarInline(const AvatarEntry& entry);
  void OnAvatarAdded(ModelKey key, const mv3d::NodePtr& model);
  void ReplaceAvatar(AvatarEntry& entry, AvatarEntry& twin);
  void ReleaseAvatar(AvatarEntry& entry);
  void UpdateAvatarState(AvatarEntry& entry);
  void ProcessAvatars(double now);
  void FreeAvatar(AvatarEntry& entry);
  void BuildAvatar(AvatarEntry& entry);
  void SwapInModel(AvatarEntry& entry);
  void AnimateAvatar(AvatarEntry& entry, double now);
  bool IsDueForReset(const AvatarEntry& entry, double now) const;
  void ResetAvatar(AvatarEntry& entry);
  void MoveAvatar(AvatarEntry& entry, double startTime, int index) const;
  void BeamToAvatar(AvatarEntry& entry) const;

  // Shared objects: shared_objects.cpp
  SharedObjectEntry* FindObject(ModelKey key);
  void ProcessObject(SharedObjectEntry& entry);
  void ProcessLiveObject(SharedObjectEntry& entry);
  void CreateSharedObjectNode(SharedObjectEntry& entry);
  void FillObjectLod(SharedObjectEntry& entry, const mv3d::NodePtr& lod);
  void CreateDefaultLodLevel();
  void BeamToObject(const SharedObjectEntry& entry) const { BeamTo(entry.pose); }
  void ReleaseObject(SharedObjectEntry& entry);
  void OnObjectAdded(ModelKey key, const mv3d::NodePtr& model);
  void OnObjectField(ModelKey key, const mv3d::Value& value);
  void RequestAttributes(const SharedObjectEntry& entry, const mv3d::MFString& request);

  // The zone, its events and its chat: zone_events.cpp
  void InitSharedZone();
  void OnSharedZoneChanged();
  SharedEventEntry& BindSharedEvent(const mv3d::NodePtr& node);
  SharedEventEntry* FindSharedEvent(const mv3d::Node* node);
  SharedEventEntry* FindSharedEventByName(std::string_view name);
  void RemoveSharedEvent(const mv3d::NodePtr& node);
  void OnEventsAdded(const mv3d::MFNode& nodes);
  void OnEventsRemoved(const mv3d::MFNode& nodes);
  void OnSharedEvent(const mv3d::Node* node, const mv3d::Value& value);
  void OnOwnSharedEvent(const std::string& record);
  static std::optional<WorldEvent> GroupEventOf(const SharedEventRecord& record);
  void SendWorldEvent(const WorldEvent& event);
  bool ApplySharedEvent(const std::string& text);
  void ApplySharedEvents();
  void SendGroupChatLines();
  void ClearQueues();

  // The browser's events: browser_events.cpp
  void OnEventOut(const mv3d::EventOut& source, double time, const CKorvoUserData& tag);
  void OnMyAvatarUrl(const std::string& url);
  void SendToChat(const mv3d::MFString& lines) const;
  void SendToMyChat(const mv3d::MFString& lines) const;
  void OnTouch(ModelKey key, const mv3d::Value& value, double time);
  void OnPointerOver(ModelKey key, ModelKey& slot, FlagSet& flags);
  void OnPointerOff(ModelKey& slot, FlagSet& flags);
  void ReportHover(ModelKey key, FlagSet& flags) const;
  void OnMouseEvent(double time);
  bool AcceptClick(double time);
  void PostViewEvent(ModelKey key, CKorvoHandleFlag flag) const;

  // Links, status texts and downloads: links.cpp
  void OnAnchor(const mv3d::MFString& urls, const mv3d::MFString& parameters) const;
  void OnLoadUrl(const std::string& url, const std::string& target);
  void OnStatusText(const std::string& text) const;
  void OnUrlError(const std::string& url, const std::string& why);
  void FallBackToDefaultWorld(const std::string& detail);
  void RequestUrl(const std::string& url);
  void OnUrlLoaded(int status, CKorvoUrlLoader* loader);
  void AnswerUrlRequest(const std::string& url, const std::string& file, int status) const;
  std::string AbsoluteUrl(std::string url) const;

  CKorvoObjectList* m_objectList = nullptr;
  CKorvoUICtrl* m_uiCtrl = nullptr;
  CKorvoTimerClient* m_timerClient = nullptr;
  std::optional<WorldView::Registration> m_registration;
  bool m_created = false;

  CKOBrowserObserver m_observer;  // outlives every Subscription below
  mv3d::CMV3DDispatch m_dispatch;
  mv3d::Browser* m_browser = nullptr;  // null until attached
  int m_connectTries = 0;
  std::string m_connectingText;
  bool m_connected = false;  // `load` has run
  BrowserEvents m_browserEvents;
  std::vector<ComPtr<CKorvoUrlLoader>> m_urlLoaders;

  ModelKey m_sceneKey = 0;
  std::string m_sceneName;
  std::array<std::string, kSceneUrlCount> m_sceneUrls;
  SceneUrl m_sceneUrlIndex = kWorldUrl;
  std::string m_worldUrl;  // as the browser reports it; the base of the world's links
  bool m_sceneLoaded = false;
  bool m_worldReady = false;
  bool m_avatarWork = true;  // off in the avatar library
  bool m_sceneHeld = false;  // the user is typing
  int m_savedHoldValue = 0;  // the browser's frame interval before the hold

  std::string m_myAvatarUrl;
  std::string m_myName;
  mv3d::Vec3 m_myPosition;
  mv3d::Rotation m_myRotation = ScenePose().rotation;
  bool m_viewpointSeen = false;
  bool m_viewpointMoved = false;
  int m_nudgeCount = 0;
  std::optional<os::Ticks> m_lastPositionSent;

  SharedZone m_sharedZone;
  static constexpr float kDefaultBeamDistance = 3;
  float m_beamDistance = kDefaultBeamDistance;
  mv3d::NodePtr m_beamViewpoint;  // the world's, or else the next
  mv3d::NodePtr m_ownViewpoint;

  std::map<ModelKey, AvatarEntry> m_avatars;
  std::map<ModelKey, AvatarEntry> m_newAvatars;  // the twins
  std::list<SharedObjectEntry> m_objects;
  std::list<SharedEventEntry> m_sharedEvents;
  int m_sharedEventCount = 0;  // with those that have been removed
  std::string m_defaultAvatarText;
  mv3d::NodePtr m_defaultAvatarNode;
  mv3d::NodePtr m_defaultLodLevel;
  int m_avatarResetTime = 0;  // seconds

  ModelKey m_hoverAvatar = 0;
  ModelKey m_hoverObject = 0;
  double m_lastClickTime = 0;

  std::recursive_mutex m_eventLock;  // held while a shared event of the world is queued and echoed
  std::deque<WorldEvent> m_worldEvents;
  std::deque<std::string> m_sentSharedEvents;  // until their echo comes
  std::deque<std::string> m_serverSharedEvents;
  std::vector<GroupChatLine> m_groupChatLines;
  std::vector<ModelCall> m_modelCalls;
};

}  // namespace korvo
