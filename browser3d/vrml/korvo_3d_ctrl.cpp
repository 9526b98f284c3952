// The bridge's life: finding the browser, hooking into it, and letting go.

#include "browser3d/vrml/korvo_3d_ctrl.h"

#include "browser3d/vrml/templates.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "control/app/url_resolver.h"
#include "platform/win/dialog.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

// `Init` and `ShutDown` both walk this list, so a kind added here is subscribed and unsubscribed
// alike.
constexpr CKorvoListenerKind kListenerKinds[] = {kListenAvatars3d, kListenScenes, kListenObjects3d};
constexpr int kMostConnectTries = 500;
constexpr int kTriesPerStatusText = 10;

}  // namespace

CKorvo3dCtrl::CKorvo3dCtrl(CWnd* parent)
    : m_connectingText(Settings().GetString("[StatusMessages]miStatus001")),
      m_defaultAvatarText(DefaultAvatarTemplate(Settings().GetString("[MultiUser]avatarVrmlDefault"))),
      m_avatarResetTime(Settings().GetInt("[MultiUser]avatarResetTime")) {
  On(WM_KORVO_TICK, &CKorvo3dCtrl::OnTick);
  On(WM_KORVO_OBJ_NEW, &CKorvo3dCtrl::OnObjectNew);
  On(WM_KORVO_OBJ_PREDELETE, &CKorvo3dCtrl::OnObjectDelete);
  On(WM_KORVO_OBJ_CHANGED, &CKorvo3dCtrl::OnObjectUpdate);
  On(WM_KORVO_URL_LOADED, &CKorvo3dCtrl::OnUrlLoaded);
  On(WM_DESTROY, &CKorvo3dCtrl::OnDestroy);
  if (!parent || !Create(WS_CHILD | WS_VISIBLE, CRect(), parent)) AfxThrowResourceException();
  m_created = true;
}

CKorvo3dCtrl::~CKorvo3dCtrl() {
  // `ShutDown` clears `m_created`, so an earlier explicit call is not repeated here.
  if (m_created) ShutDown();
}

void CKorvo3dCtrl::OnDestroy() {
  TraceMessage("CKorvo3dCtrl::OnDestroy() \n");
  Default();
}

bool CKorvo3dCtrl::Init() {
  if (!m_created) return false;
  m_objectList = CKorvoObjectList::GetObjectList();
  if (!m_objectList) return false;
  for (const CKorvoListenerKind kind : kListenerKinds) m_objectList->AddListener(this, kind);
  TraceMessage("CKorvo3dCtrl: subscribed for events \n");
  m_uiCtrl = m_objectList->GetUICtrl();
  m_timerClient = m_uiCtrl->AddTimerClient(this, 1);
  m_registration.emplace(*this);

  m_sceneUrls[kWorldUrl] = Settings().GetString("[Server]3dscene");
  m_sceneUrls[kDefaultWorldUrl] = DefaultWorldUrl();
  // With no world address the name is not set here, and while it is empty `start` attaches to the
  // browser without calling `load`.
  if (!m_sceneUrls[kWorldUrl].empty()) m_sceneName = Settings().GetString("[Server]scene");
  TraceMessage("CKorvo3dCtrl: initialized with scene %s\n", m_sceneName.c_str());
  // The result is ignored because a browser that is not there yet is no failure of `Init`.
  start();
  return true;
}

void CKorvo3dCtrl::ShutDown() {
  TraceMessage("CKorvo3dCtrl::ShutDown() \n");
  // With `m_created` false, a later `Init` is refused.
  m_created = m_avatarWork = false;
  m_sceneName.clear();
  m_registration.reset();
  m_urlLoaders.clear();
  // The observer loses its owner before the browser is touched, so callbacks set off by the steps
  // below end there and do not reach a half-dismantled bridge.
  m_observer.SetOwner(nullptr);
  // Null when `Init` never got a model or when `ShutDown` has already run. Everything below needs
  // the model.
  if (!m_objectList) return;

  m_uiCtrl->RemoveTimerClient(std::exchange(m_timerClient, nullptr));
  // Without its bridge nobody drives the world that it loaded, so the view shows none.
  if (m_browser && m_connected) m_browser->SetUrl("");
  // This also nulls `m_browser`, so `RemoveAllAvatars` below does not release the scene again.
  // That call still uses `m_objectList`, which is therefore cleared last.
  if (m_browser) ReleaseScene(true);
  for (const CKorvoListenerKind kind : kListenerKinds) m_objectList->RemoveListener(this, kind);
  RemoveAllAvatars();
  m_objectList = nullptr;
}

ComPtr<IUnknown> CKorvo3dCtrl::GetBrowserObject(int number) {
  return m_browser ? m_browser->GetInternalObject(number) : nullptr;
}

bool CKorvo3dCtrl::PlayBrowserSound(const std::string& path) const {
  if (m_browser) m_browser->PlaySound(path);
  return m_browser != nullptr;
}

/** The page may make its browser later than its control, so this is tried at every tick. */
bool CKorvo3dCtrl::start() {
  if (m_browser) return true;
  if (m_connectTries == kMostConnectTries) return false;
  if (++m_connectTries == 1) TraceMessage("CKorvo3dCtrl::start trying to connect MV3D\n");
  // The 500th try only reports the failure, so the browser is looked for at most 499 times. The
  // count is already at its limit when the box opens, so a tick that arrives behind the box
  // returns above and opens no second one.
  if (m_connectTries == kMostConnectTries) {
    AfxMessageBox(Settings().GetString("[DialogString]noMV3DErr"), GetTopLevelParent());
    return false;
  }
  // Tries 10, 20 and so on up to 490 repeat the status text.
  if (m_connectTries % kTriesPerStatusText == 0) {
    m_objectList->PostMessage(WM_KORVO_UI_VIEWEVENT, m_connectingText, kViewEventStatusText);
  }

  CWnd* page = GetTopLevelParent();
  if (!page || !FindBrowser(*page)) return false;
  TraceMessage("CKorvo3dCtrl::connection to MV3D established\n");
  if (!m_sceneName.empty()) load();
  return true;
}

bool CKorvo3dCtrl::FindBrowser(CWnd& window) {
  window.FindInTree([this](CWnd& candidate) {
    auto* published = ParamAs<IUnknown*>(candidate.GetProp(mv3d::kBrowserProperty));
    if (published) TraceMessage("CKorvo3dCtrl: Found MV3D via MV3D_LPUNK \n");
    return m_dispatch.AttachDispatch(published);
  });
  // Whether the search succeeded is read from `m_dispatch`. `m_browser` is a plain pointer into it
  // and must be nulled whenever the dispatch is detached.
  m_browser = m_dispatch.get();
  return m_browser != nullptr;
}

void CKorvo3dCtrl::load() {
  m_connected = true;
  // The owner is set before the observer is registered, so that not even the first callback is
  // dropped.
  m_observer.SetOwner(this);
  m_browser->SetObserver(&m_observer, mv3d::BrowserObserver::kEverything);
  m_browser->SetLocalDirectory(Settings().GetInstallPath());
  // The world, the default world and the default avatar are all named by others.
  m_browser->SetLocalFileCheck([](const std::string& path) { return MayRead(path); });
  // The hooks go in before `LoadWorld`, so that the change of `worldUrl_changed` for the first
  // world is heard.
  HookBrowserEvents();
  if (!m_defaultAvatarNode) CreateDefaultAvatarNode();

  if (!m_sceneUrls[kWorldUrl].empty()) {
    TraceMessage("CKorvo3dCtrl::load url %s \n", m_sceneUrls[kWorldUrl].c_str());
    m_sceneUrlIndex = kWorldUrl;
    LoadWorld(m_sceneUrls[kWorldUrl]);
    TakeViewpointName();
  }
  if (int mode = 0; Settings().GetInt("[MultiUser]3DMenu", mode)) m_browser->SetMenuMode(mode);
}

void CKorvo3dCtrl::HookBrowserEvents() {
  BrowserEvents& events = m_browserEvents;
  if (!events.worldUrl_changed.Advise(m_browser->GetEventOut("worldUrl_changed"), m_observer, EVC_WORLD_URL))
    TraceMessage("VRML: unable to access worldURL, no avatars will be inserted until complete reload!!\n");
  if (!events.sharedZone.Advise(m_browser->GetEventOut("sharedZone"), m_observer, EVC_SHARED_ZONE))
    TraceMessage("VRML: unable to access Browser.sharedZone, no change of zone possible!!\n");

  events.set_myAvatarGesture = m_browser->GetEventIn("set_myAvatarGesture");
  events.set_myAvatarName = m_browser->GetEventIn("set_myAvatarName");
  const std::string name = m_objectList->GetHandleName(m_objectList->GetOwnAvatarKey());
  if (!name.empty()) events.set_myAvatarName.setValue(name);

  WatchMouseButtons();
  events.mouseEvent = events.event_changed.source().getValue<mv3d::NodePtr>();
  if (!events.mouseEvent)
    return TraceMessage("VRML: unable to access Browser.event_changed, no change of menu possible!!\n");
  // The mask is read first and the mouse bits are added to it, so the events already enabled stay
  // enabled.
  const auto mask = m_browser->GetEventOut("eventMask").getValue<std::int32_t>();
  m_browser->GetEventIn("eventMask").setValue(mask | mv3d::kMouseUpEvents);
}

void CKorvo3dCtrl::WatchMouseButtons() {
  m_browserEvents.event_changed.Advise(m_browser->GetEventOut("event_changed"), m_observer,
                                       EVC_BROWSER_EVENT);
}

/** Takes everything of the bridge's out of the world. With `stop`, also leaves the browser. */
void CKorvo3dCtrl::ReleaseScene(bool stop) {
  m_worldReady = false;
  // The zone is still told who leaves, but what it answers belongs to a scene that has ended.
  m_sharedZone.signals.clear();
  m_sharedEvents.clear();
  m_sharedEventCount = 0;
  // The entries are released but stay in their containers, where `RebuildEntries` can still find
  // their keys. `m_sharedZone` is reset only after these loops, because the releases still need
  // it.
  for (auto& [key, entry] : m_avatars) ReleaseAvatar(entry);
  for (auto& [key, twin] : m_newAvatars) ReleaseAvatar(twin);
  for (SharedObjectEntry& entry : m_objects) ReleaseObject(entry);
  m_beamViewpoint = nullptr;
  m_sharedZone = {};
  if (stop) DetachBrowser();
}

void CKorvo3dCtrl::DetachBrowser() {
  // The hold changes the browser's own frame interval, so it is lifted while `m_browser` is still
  // set.
  SetSceneHold(false);
  // Assigning empty subscriptions unadvises the old ones, which has to happen before the dispatch
  // is let go.
  m_browserEvents = {};
  if (m_connected) m_browser->SetObserver(nullptr, 0);
  // The nodes belong to the browser being left. With `m_defaultAvatarNode` null, the next `load`
  // creates a new one.
  m_defaultAvatarNode = m_defaultLodLevel = m_ownViewpoint = nullptr;
  m_connected = false;
  m_browser = nullptr;
  m_dispatch.DetachDispatch();
}

void CKorvo3dCtrl::RemoveAllAvatars() {
  if (m_browser) ReleaseScene(false);
  TraceMessage("CKorvo3dCtrl: removing all avatars\n");
  // The hover flags are kept in the model, so they are cleared while the entries still tell which
  // keys to clear.
  for (const auto& [key, entry] : m_avatars) m_objectList->ClearHandleFlag(key, kHandleHovered);
  for (const SharedObjectEntry& entry : m_objects)
    m_objectList->ClearHandleFlag(entry.handle, kHandleHovered);
  m_avatars.clear();
  m_newAvatars.clear();
  m_objects.clear();
}

/** Starts afresh with whoever and whatever is still there, for the model announces nothing twice. */
void CKorvo3dCtrl::RebuildEntries() {
  // The keys are copied out first, because `RemoveAllAvatars` empties the containers they come
  // from.
  std::vector<ModelKey> keys;
  for (const auto& [key, entry] : m_avatars) {
    if (FindAvatar(key)) keys.push_back(key);
  }
  for (const SharedObjectEntry& entry : m_objects) {
    // If two entries share a handle, only the one that `FindObject` returns adds its key, so the
    // object is not announced twice.
    if (FindObject(entry.handle) == &entry) keys.push_back(entry.handle);
  }
  RemoveAllAvatars();
  for (const ModelKey key : keys) {
    OnObjectNew(key);
    // Keys of shared objects are in the list too. They have no avatar entry and are skipped here.
    if (AvatarEntry* entry = FindAvatar(key)) ReadAvatarUrls(*entry);
  }
}

}  // namespace korvo
