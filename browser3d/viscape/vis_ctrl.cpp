// The bridge's life, and its connection to the browser.

#include "browser3d/viscape/vis_ctrl.h"

#include <utility>

#include "browser3d/viscape/feeder.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "platform/win/dialog.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

using viscape::Message;

constexpr CKorvoListenerKind kListenerKinds[] = {kListenAvatars3d, kListenScenes};
constexpr int kAttemptsPerStatus = 100;
constexpr int kAttemptsPerComplaint = 500;
// One past the complaint, a count that CountAttempt refuses without raising it. It lasts until a
// scene change or the end of the complaint's box sets the count anew.
constexpr int kGivenUp = kAttemptsPerComplaint + 1;
constexpr std::size_t kTitleLimit = 255;
constexpr int kEveryClick = 255;
constexpr UINT kFeederTimer = 1;
constexpr int kDefaultPassMs = 200;

/** Empty for none. */
std::string DefaultAvatarUrl() {
  std::string url = Settings().GetString("[MultiUser]avatarViscapeDefault");
  if (EqualsNoCase(url, "none")) {
    TraceMessage("CKorvoVisCtrl:: no default avatar\n");
    return "";
  }
  // A setting without "http" in it is taken as a path below the user's local directory.
  if (!Contains(url, "http")) url = MakeFileUrl(Settings().GetString("[User]localDirectory")) + url;
  TraceMessage("CKorvoVisCtrl::default avatar = <%s>\n", url.c_str());
  return url;
}

/** The windows in `root` that may be the browser. The bridge's own frames are not: a place or a member may be
 *  called anything, and their names end up in titles. */
std::vector<HWND> BrowserCandidates(CWnd& root, const CWnd& bridge) {
  std::vector<HWND> candidates;
  root.FindInTree([&](CWnd& window) {
    if (Contains(window.GetWindowText().substr(0, kTitleLimit), viscape::kTitleMark))
      candidates.push_back(window.GetSafeHwnd());
    // False even after a match, so that the search goes on and collects every candidate.
    return false;
  });
  for (const CWnd* frame = bridge.GetParent(); frame != nullptr; frame = frame->GetParent())
    std::erase(candidates, frame->GetSafeHwnd());
  return candidates;
}

}  // namespace

CKorvoVisCtrl::CKorvoVisCtrl(CWnd* parent)
    : connectingText_(Settings().GetString("[StatusMessages]miStatus001")),
      connectedText_(Settings().GetString("[StatusMessages]miStatus002")),
      defaultAvatar_(DefaultAvatarUrl()) {
  // The handlers are registered before Create, so that they are in place for messages that arrive
  // while the window is being made.
  On(WM_DESTROY, &CKorvoVisCtrl::ShutDown);
  On(WM_TIMER, &CKorvoVisCtrl::OnFeederDue);
  On(WM_COPYDATA, &CKorvoVisCtrl::OnCopyData);
  On(WM_KORVO_TICK, &CKorvoVisCtrl::OnTick);
  On(WM_KORVO_OBJ_NEW, &CKorvoVisCtrl::OnObjectNew);
  On(WM_KORVO_OBJ_PREDELETE, &CKorvoVisCtrl::OnObjectDelete);
  On(WM_KORVO_OBJ_CHANGED, &CKorvoVisCtrl::OnObjectUpdate);
  On(WM_KORVO_URL_LOADED, &CKorvoVisCtrl::OnUrlLoaded);
  On(Message().OnCreateEntityComplete, &CKorvoVisCtrl::OnCreateEntityComplete);
  On(Message().OnActivateEntity, &CKorvoVisCtrl::OnActivateEntity);
  On(Message().OnBeforeFirstFrame, &CKorvoVisCtrl::OnBeforeFirstFrame);
  On(Message().OnAfterLastFrame, &CKorvoVisCtrl::OnAfterLastFrame);
  if (Create(WS_CHILD | WS_VISIBLE, CRect(), parent)) SetProp(kProperty, GetSafeHwnd());
}

CKorvoVisCtrl::~CKorvoVisCtrl() { ShutDown(); }

bool CKorvoVisCtrl::Init() {
  if (GetSafeHwnd() == kNoWindow) return false;
  model_ = CKorvoObjectList::GetObjectList();
  if (model_ == nullptr) return false;
  for (const CKorvoListenerKind kind : kListenerKinds) model_->AddListener(this, kind);
  timerClient_ = model_->GetUICtrl()->AddTimerClient(this, 1);
  return true;
}

void CKorvoVisCtrl::ShutDown() {
  TraceMessage("CKorvoVisCtrl::ShutDown() \n");
  // Cleared before anything else: a second call then returns at once, and handlers that run while
  // the browser is being left can see that the bridge is shutting down.
  CKorvoObjectList* model = std::exchange(model_, nullptr);
  if (model == nullptr) return;
  model->GetUICtrl()->RemoveTimerClient(std::exchange(timerClient_, nullptr));
  for (const CKorvoListenerKind kind : kListenerKinds) model->RemoveListener(this, kind);
  // Must come before ClearEntities, as it stops the feeder and reads the ids of the models to hide
  // from the list.
  EndConnection();
  ClearEntities();
  worldReady_ = false;
}

/** Only while there is no feeder. */
void CKorvoVisCtrl::ClearEntities() {
  // This needs no lock, because without a feeder only the user-interface thread touches the list.
  list_.entities.clear();
  ownPose_ = {};
}

/** False also for the tick that finds the browser, whose message box may have outlived the bridge. */
bool CKorvoVisCtrl::TryConnect() {
  if (viscape_ != kNoWindow) return true;
  if (CountAttempt()) SearchBrowser();
  return false;
}

/** Whether this attempt is to be made. */
bool CKorvoVisCtrl::CountAttempt() {
  // A negative count rises by one per tick without an attempt. From -20, twenty ticks are refused
  // and the next one makes attempt 1.
  if (attempts_ >= kGivenUp || attempts_++ < 0) return false;
  if (attempts_ == 1) TraceMessage("CKorvoVisCtrl::start trying to connect Viscape\n");
  if (attempts_ == kAttemptsPerComplaint) {
    // The ticks go on behind the box, and must not pile more boxes on top of it.
    const HWND self = GetSafeHwnd();
    attempts_ = kGivenUp;
    AfxMessageBox(Settings().GetString("[DialogString]noViscapeErr"));
    // The bridge may have been destroyed behind the box, so the saved handle is tested before any
    // member is touched. If it is still there, a new round of attempts begins.
    if (IsWindow(self)) attempts_ = 0;
    return false;
  }
  // Shown at attempts 100, 200, 300 and 400; at 500 the complaint has already returned.
  if (attempts_ % kAttemptsPerStatus == 0) ShowStatus(connectingText_);
  return true;
}

void CKorvoVisCtrl::SearchBrowser() {
  CWnd* page = GetTopLevelParent();
  const std::vector<HWND> inPage = BrowserCandidates(*page, *this);
  if (ConnectToAny(inPage)) return TraceMessage("CKorvoVisCtrl::connection to viscape established\n");
  // A candidate in the bridge's own page that refuses the connection ends the search, and other
  // windows are tried only when the page has no candidate at all. The count is set before the box
  // opens, because ticks go on behind it.
  if (!inPage.empty()) {
    attempts_ = kGivenUp;
    return AfxMessageBox(Settings().GetString("[DialogString]versionViscapeErr"));
  }
  for (CWnd* other : GetTopLevelWindows()) {
    if (other != page && ConnectToAny(BrowserCandidates(*other, *this)))
      return TraceMessage("CKorvoVisCtrl::connection to viscape in another window established\n");
  }
}

bool CKorvoVisCtrl::ConnectToAny(const std::vector<HWND>& candidates) {
  for (const HWND candidate : candidates) {
    // OnBeforeFirstFrame does nothing while this is kNoWindow, so setting it after the answer
    // could lose the first frame.
    viscape_ = candidate;  // the first frame may come before the answer
    if (korvo::SendMessage(candidate, Message().StartConnection, GetSafeHwnd()) != 0) {
      ShowStatus(connectedText_);
      return true;
    }
  }
  viscape_ = kNoWindow;
  return false;
}

void CKorvoVisCtrl::ShowStatus(const std::string& text) const {
  model_->PostMessage(WM_KORVO_UI_VIEWEVENT, text, kViewEventStatusText);
}

bool CKorvoVisCtrl::OnBeforeFirstFrame() {
  TraceMessage("CKorvoVisCtrl::OnBeforeFirstFrame\n");
  const HWND viscape = viscape_;
  if (viscape == kNoWindow || model_ == nullptr) return true;
  // The old feeder has to be gone before the new one is built. The assignment alone would create
  // the second first, and two threads would work on one list.
  feeder_.reset();
  feeder_ = std::make_unique<Feeder>(Feeder::Surroundings{list_, cache_, *model_, GetSafeHwnd(), viscape,
                                                          defaultAvatar_.get(), [this] { StopFeeding(); }});
  const int passMs = Settings().GetInt("[MultiUser]socketMainTimer");
  SetTimer(kFeederTimer, static_cast<UINT>(passMs > 0 ? passMs : kDefaultPassMs));

  // These come last: their answers run the main loop, after which the bridge may be gone.
  korvo::SendMessage(viscape, Message().EnableOnViewpointMove, true);
  korvo::SendMessage(viscape, Message().EnableOnActivateEntity, 0, kEveryClick);
  korvo::SendMessage(viscape, Message().GetWorld);
  return true;
}

void CKorvoVisCtrl::OnAfterLastFrame() {
  ForgetBrowser();
  TraceMessage("CKorvoVisCtrl::OnAfterLastFrame\n");
}

void CKorvoVisCtrl::OnFeederDue() {
  // Until worldReady_ is set the feeder sits idle, and changes pile up in the list.
  if (feeder_ && worldReady_) feeder_->RequestPass();
}

void CKorvoVisCtrl::StopFeeding() {
  KillTimer(kFeederTimer);
  // Joins the thread, so the caller must not hold the list's lock: a pass needs it to finish.
  feeder_.reset();
}

void CKorvoVisCtrl::EndConnection() {
  // First the feeder stops, so that the ids no longer change. They are collected before
  // ForgetBrowser resets the entities, and the messages go last, when a handler that runs during
  // them already finds no browser. Gone entities are left out, as Feeder::Remove has dealt with
  // their models.
  StopFeeding();
  std::vector<viscape::EntityId> models;
  for (const CKorvoVisEntity& entity : list_.entities) {
    if (!entity.flags.Has(kEntityGone)) models.insert(models.end(), {entity.defaultId, entity.avatarId});
  }
  std::erase(models, 0);
  const HWND viscape = viscape_;
  ForgetBrowser();
  ownPoseKnown_ = false;
  if (viscape == kNoWindow) return;

  for (const viscape::EntityId id : models)
    korvo::SendMessage(viscape, Message().SetEntityShowState, false, id);
  korvo::SendMessage(viscape, Message().EndConnection, GetSafeHwnd());
  TraceMessage("CKorvoVisCtrl::connection to viscape terminated\n");
}

/** The model announces a member only once, so those who are still here start afresh in the next world. */
void CKorvoVisCtrl::ForgetBrowser() {
  StopFeeding();
  viscape_ = kNoWindow;
  cache_.AbandonDownloads();
  // These ids, like those in the entities, mean nothing to the next browser or world.
  list_.earlyCompletions.clear();
  list_.entities.remove_if([](const CKorvoVisEntity& entity) { return !entity.IsLive(); });
  // All other fields return to their defaults, so the feeder creates the models and asks for
  // missing definitions again. `download` is preferred because `url` may by now name a cached
  // copy, and the cache must be asked about the original.
  for (CKorvoVisEntity& entity : list_.entities)
    entity = {.key = entity.key,
              .name = entity.name,
              .url = entity.download.empty() ? entity.url : entity.download};
}

}  // namespace korvo
