// The model's life, its records, flags and listeners.

#include "session/object_list.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/anchor_check.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

// Used both as the timer's period and as the step of the waiting-sound counter, so the two stay in
// step.
constexpr int kTickPeriod = 2;
// With people coming and going a fresh scene list could be asked for every second; one every few seconds
// says as much.
constexpr os::Ticks kSceneListInterval = 5 * os::kTicksPerSecond;
constexpr int kUnsetLanguage = -1;

// The model constructed last; an older one that is destroyed leaves it alone.
CKorvoObjectList* g_model = nullptr;

// Guards the index into `listeners_`, where a kind outside the range would reach past the array.
bool IsListenerKind(CKorvoListenerKind kind) { return kind >= 0 && kind < kListenerKindCount; }

/** The settings from which an avatar takes its voice until it describes its own. */
struct VoiceSettings {
  std::string_view enabled;
  std::string_view type;
  std::string_view rate;
};

constexpr VoiceSettings kOwnVoice = {"[World Params]clientvoiceenable", "[Voice]type", "[Voice]rate"};
// Members share the enabling switch with the user's own voice, but have their own defaults for
// type and rate.
constexpr VoiceSettings kMemberVoice = {"[World Params]clientvoiceenable", "[Voice]defType",
                                        "[Voice]defRate"};
constexpr VoiceSettings kBotVoice = {"[World Params]botvoiceenable", "[World Params]botvoicetype",
                                     "[World Params]botvoicerate"};

void ApplyVoice(const VoiceSettings& voice, CKorvoPublicInfo& info) {
  // Only the exact text "1" enables the voice; anything else disables it.
  info.SetVoiceEnabled(Settings().GetString(voice.enabled) == "1");
  info.SetVoiceType(Settings().GetInt(voice.type));
  info.SetVoiceRate(Settings().GetInt(voice.rate));
}

// Returns the key it was given, so that `AddHandle` can trace and answer in one expression.
ModelKey TraceDuplicate(ModelKey key) {
  TraceMessage("duplicate handle key %d\n", key);
  return key;
}

}  // namespace

// Handlers are routed before the message window exists, so its first message already finds them.
// The step that may throw comes before the registrations with `uiCtrl_`, because no destructor
// would undo those.
CKorvoObjectList::CKorvoObjectList(Shell& control, CKorvoUICtrl& uiCtrl)
    : control_(control), uiCtrl_(uiCtrl) {
  On(WM_KORVO_TICK, &CKorvoObjectList::OnTick);
  On(WM_KORVO_URL_LOADED, &CKorvoObjectList::OnUrlLoaded);
  RouteSessionEvents();
  RouteAvatarEvents();
  RouteGroupEvents();
  RoutePeerEvents();
  RouteViewRequests();
  if (!IsWindow(uiCtrl_.GetSafeHwnd()) || !CreateMessageWindow(&control.GetWindow()))
    AfxThrowResourceException();

  Settings().GetIntFromIni("[MultiUser]infoTimeout", infoTimeout_, true);
  uiCtrl_.AddListener(this);
  timerClient_ = uiCtrl_.AddTimerClient(this, kTickPeriod);
  g_model = this;
}

// Leaves the timer and the listener list, so that neither keeps a pointer to a destroyed model.
CKorvoObjectList::~CKorvoObjectList() {
  uiCtrl_.RemoveTimerClient(timerClient_);
  uiCtrl_.RemoveListener(this);
  TraceMessage("CKorvoObjectList::~CKorvoObjectList() - m_handleKey = %d\n", records_.lastKey());
  if (g_model == this) g_model = nullptr;
}

CKorvoObjectList* CKorvoObjectList::GetObjectList() { return g_model; }

void CKorvoObjectList::SetAuthentication(const std::string& id, const std::string& password) {
  sessionParams_.user = id;
  sessionParams_.password = password;
}

CKorvoTimerClient* CKorvoObjectList::AddTimerClient(CWnd* window, int period) {
  return uiCtrl_.AddTimerClient(window, period);
}

void CKorvoObjectList::RemoveTimerClient(CKorvoTimerClient* client) { uiCtrl_.RemoveTimerClient(client); }

void CKorvoObjectList::OnTick() {
  RemindOfPendingCalls();
  // Posted, not called, so the reconnect runs as a message of its own after this tick.
  if (loginRetry_.TakeDue(os::NowTicks())) PostMessage(WM_KORVO_UI_RECONNECT);
  ReadSceneListInfo();
  RefreshStaleSceneList();
  // The flag only marks the download as ended; the object itself is released here, and the
  // exchange makes that happen once per mark.
  if (std::exchange(downloadEnded_, false)) download_.reset();

  // At most one check is finished per tick, and only the front one is asked, so results come in
  // the order of the queue.
  if (anchorChecks_.empty() || !anchorChecks_.front()->Conclude()) return;
  // It leaves the queue first, because the ticks go on behind its message box.
  const auto check = std::move(anchorChecks_.front());
  anchorChecks_.pop_front();
  OnAnchorChecked(*check);
}

// The counter advances by 2 per tick and stops once it reaches the timeout. With a timeout of 5 it
// goes 2, 4, 6 and the sound plays on the third tick. With no call pending this method leaves it
// full, ready for the first tick that finds one.
void CKorvoObjectList::RemindOfPendingCalls() {
  if (cyclesSinceWaitingSound_ < infoTimeout_) cyclesSinceWaitingSound_ += kTickPeriod;
  if (cyclesSinceWaitingSound_ < infoTimeout_ || pendingCalls_.empty()) return;
  TheApp().PlaySoundFile(kSoundChatWait);
  cyclesSinceWaitingSound_ = 0;
}

void CKorvoObjectList::ReadSceneListInfo() {
  if (!hasSceneListInfo_) return;
  // Copied first, because `GetSessionInfo` overwrites the member. A change of `sceneCount` alone
  // does not make the list stale.
  const SceneListInfo before = sceneListInfo_;
  uiCtrl_.GetSessionInfo(sceneListInfo_);
  if (before.totalUsers != sceneListInfo_.totalUsers || before.sceneUsers != sceneListInfo_.sceneUsers)
    MarkSceneListStale();
}

// A list that nobody has asked for yet is not refreshed either.
void CKorvoObjectList::RefreshStaleSceneList() {
  if (!sceneListStale_ || sceneListAsked_ == 0) return;
  // The stale mark stays set, so a later tick makes the request once the interval is over.
  if (os::NowTicks() - sceneListAsked_ < kSceneListInterval) return;
  // Cleared before the request, so a mark set while it runs is not lost.
  sceneListStale_ = false;
  RequestSceneList();
}

void CKorvoObjectList::AddListener(CWnd* window, CKorvoListenerKind kind) {
  if (IsListenerKind(kind)) listeners_[kind].Add(window);
}

void CKorvoObjectList::RemoveListener(CWnd* window, CKorvoListenerKind kind) {
  if (IsListenerKind(kind)) listeners_[kind].Remove(window);
}

// Returns false for an unknown key or kind, and for an ignored avatar. `force` lifts only the last
// of these.
bool CKorvoObjectList::NotifyListeners(CKorvoListenerKind kind, UINT message, ModelKey key, bool sync,
                                       bool force) {
  const CKorvoHandleRecord* record = records_.Find(key);
  if (!record || !IsListenerKind(kind)) return false;
  if (!force && record->type == kHandleAvatar && (record->flags & kHandleIgnored)) return false;
  return listeners_[kind].Deliver(message, key, record->flags, sync);
}

/** The flag tells the receivers what the notification is about. */
void CKorvoObjectList::NotifyWithFlag(std::uint32_t flag, CKorvoListenerKind kind, UINT message, ModelKey key,
                                      bool sync, bool force) {
  SetHandleFlag(key, flag, true);
  NotifyListeners(kind, message, key, sync, force);
  // Finds the record anew by its key, since a listener may have removed it. The flag ends up
  // cleared even if it was set before the call.
  ClearHandleFlag(key, flag);
}

// An object is filed once: adding it again returns its existing key. Key 0 means not filed.
ModelKey CKorvoObjectList::AddHandle(CKorvoHandleType type, CcsObject& object) {
  const ModelKey filed = FindHandle(&object);
  return filed != 0 ? TraceDuplicate(filed) : records_.Add(type, object);
}

ModelKey CKorvoObjectList::AddHandle(SharedObjectId id) {
  const ModelKey filed = FindHandle(id);
  return filed != 0 ? TraceDuplicate(filed) : records_.Add(id);
}

// Can be called repeatedly: what the record already holds is kept, and only the avatar definition
// is written again. Tag objects get an empty object record instead of public info.
void CKorvoObjectList::SetAvatarInfo(ModelKey key) {
  CKorvoHandleRecord* record = records_.Find(key);
  if (!record) return;
  if (record->type == kHandleTagObject && !record->objectRecord) {
    record->objectRecord = std::make_unique<CKorvoObjectRecord>();
  }
  const CcsAvatar* avatar = WrapperOf<CcsAvatar>(key);
  if (!avatar) return;
  // Only the first call sets voice and colour, so values that arrived later are not overwritten.
  if (!record->publicInfo) {
    record->publicInfo = std::make_unique<CKorvoPublicInfo>();
    record->publicInfo->SetClientType(avatar->GetAttr());
    InitialiseVoiceAndColour(key, *record->publicInfo);
  }
  if (IsShownIn3D(key)) record->publicInfo->SetAvatarDefinition(sceneParams_.avatarDefinition);
}

void CKorvoObjectList::InitialiseVoiceAndColour(ModelKey key, CKorvoPublicInfo& info) {
  if (key == ownAvatar_) {
    ApplyVoice(kOwnVoice, info);
    info.SetVoiceDesign(Settings().GetString("[Voice]design"));
    info.SetVoiceLanguage(OwnVoiceLanguage());
  } else if (IsBot(key)) {
    ApplyVoice(kBotVoice, info);
  } else {
    ApplyVoice(kMemberVoice, info);
    // Only other members take a number; the own avatar and bots leave the sequence untouched.
    info.SetColorId(nextColourId_++);
  }
}

// The user's choice wins; while it is -1, the world's language applies.
int CKorvoObjectList::OwnVoiceLanguage() {
  const int chosen = Settings().GetInt("[Voice]language");
  return chosen != kUnsetLanguage ? chosen : Settings().GetInt("[World Params]voicelang");
}

bool CKorvoObjectList::RemoveHandle(ModelKey key) {
  // Forgotten together with its record, so that `publicGroup_` does not name a removed one.
  if (key == publicGroup_) publicGroup_ = 0;
  return records_.Remove(key);
}

// With `set` false this toggles, and does not simply clear. Flags 1 with bits 6 become 7 and the
// answer is true; flags 4 with bits 6 become 0 and the answer is false, since one set bit is
// enough to clear them all. An unknown key also gives false.
bool CKorvoObjectList::SetHandleFlag(ModelKey key, std::uint32_t bits, bool set) {
  CKorvoHandleRecord* record = records_.Find(key);
  if (!record) return false;
  if (set || !(record->flags & bits)) {
    record->flags |= bits;
  } else {
    record->flags &= ~bits;
  }
  return (record->flags & bits) != 0;
}

// Clears whatever the state was, which `SetHandleFlag` with false would not do.
void CKorvoObjectList::ClearHandleFlag(ModelKey key, std::uint32_t bits) {
  if (CKorvoHandleRecord* record = records_.Find(key)) record->flags &= ~bits;
}

// True if at least one of the bits is set, not necessarily all; false for an unknown key.
bool CKorvoObjectList::TestHandleFlag(ModelKey key, std::uint32_t bits) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record && (record->flags & bits);
}

}  // namespace korvo
