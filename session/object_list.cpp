// The model's life, its records, flags and listeners.

#include "session/object_list.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/anchor_check.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

constexpr int kTickPeriod = 2;
constexpr int kUnsetLanguage = -1;

CKorvoObjectList* g_model = nullptr;

bool IsListenerKind(CKorvoListenerKind kind) { return kind >= 0 && kind < kListenerKindCount; }

/** The settings from which an avatar takes its voice until it describes its own. */
struct VoiceSettings {
  std::string_view enabled;
  std::string_view type;
  std::string_view rate;
};

constexpr VoiceSettings kOwnVoice = {"[World Params]clientvoiceenable", "[Voice]type", "[Voice]rate"};
constexpr VoiceSettings kMemberVoice = {"[World Params]clientvoiceenable", "[Voice]defType",
                                        "[Voice]defRate"};
constexpr VoiceSettings kBotVoice = {"[World Params]botvoiceenable", "[World Params]botvoicetype",
                                     "[World Params]botvoicerate"};

void ApplyVoice(const VoiceSettings& voice, CKorvoPublicInfo& info) {
  info.SetVoiceEnabled(Settings().GetString(voice.enabled) == "1");
  info.SetVoiceType(Settings().GetInt(voice.type));
  info.SetVoiceRate(Settings().GetInt(voice.rate));
}

ModelKey TraceDuplicate(ModelKey key) {
  TraceMessage("duplicate handle key %d\n", key);
  return key;
}

}  // namespace

CKorvoObjectList::CKorvoObjectList(Shell& control, CKorvoUICtrl& ui_ctrl)
    : control_(control), ui_ctrl_(ui_ctrl) {
  On(WM_KORVO_TICK, &CKorvoObjectList::OnTick);
  On(WM_KORVO_URL_LOADED, &CKorvoObjectList::OnUrlLoaded);
  RouteSessionEvents();
  RouteAvatarEvents();
  RouteGroupEvents();
  RoutePeerEvents();
  RouteViewRequests();
  if (!IsWindow(ui_ctrl_.GetSafeHwnd()) || !CreateMessageWindow(&control.GetWindow()))
    AfxThrowResourceException();

  Settings().GetIntFromIni("[MultiUser]infoTimeout", info_timeout_, true);
  ui_ctrl_.AddListener(this);
  timer_client_ = ui_ctrl_.AddTimerClient(this, kTickPeriod);
  g_model = this;
}

CKorvoObjectList::~CKorvoObjectList() {
  ui_ctrl_.RemoveTimerClient(timer_client_);
  ui_ctrl_.RemoveListener(this);
  TraceMessage("CKorvoObjectList::~CKorvoObjectList() - m_handleKey = %d\n", records_.last_key());
  if (g_model == this) g_model = nullptr;
}

CKorvoObjectList* CKorvoObjectList::GetObjectList() { return g_model; }

void CKorvoObjectList::SetAuthentication(const std::string& id, const std::string& password) {
  session_params_.user = id;
  session_params_.password = password;
}

CKorvoTimerClient* CKorvoObjectList::AddTimerClient(CWnd* window, int period) {
  return ui_ctrl_.AddTimerClient(window, period);
}

void CKorvoObjectList::RemoveTimerClient(CKorvoTimerClient* client) { ui_ctrl_.RemoveTimerClient(client); }

void CKorvoObjectList::OnTick() {
  RemindOfPendingCalls();
  if (has_scene_list_info_) ui_ctrl_.GetSessionInfo(scene_list_info_);
  if (std::exchange(download_ended_, false)) download_.reset();

  if (anchor_checks_.empty() || !anchor_checks_.front()->Conclude()) return;
  // It leaves the queue first, because the ticks go on behind its message box.
  const auto check = std::move(anchor_checks_.front());
  anchor_checks_.pop_front();
  OnAnchorChecked(*check);
}

void CKorvoObjectList::RemindOfPendingCalls() {
  if (cycles_since_waiting_sound_ < info_timeout_) cycles_since_waiting_sound_ += kTickPeriod;
  if (cycles_since_waiting_sound_ < info_timeout_ || pending_calls_.empty()) return;
  TheApp().PlaySoundFile(kSoundChatWait);
  cycles_since_waiting_sound_ = 0;
}

void CKorvoObjectList::AddListener(CWnd* window, CKorvoListenerKind kind) {
  if (IsListenerKind(kind)) listeners_[kind].Add(window);
}

void CKorvoObjectList::RemoveListener(CWnd* window, CKorvoListenerKind kind) {
  if (IsListenerKind(kind)) listeners_[kind].Remove(window);
}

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
  ClearHandleFlag(key, flag);
}

ModelKey CKorvoObjectList::AddHandle(CKorvoHandleType type, CcsObject& object) {
  const ModelKey filed = FindHandle(&object);
  return filed != 0 ? TraceDuplicate(filed) : records_.Add(type, object);
}

ModelKey CKorvoObjectList::AddHandle(SharedObjectId id) {
  const ModelKey filed = FindHandle(id);
  return filed != 0 ? TraceDuplicate(filed) : records_.Add(id);
}

void CKorvoObjectList::SetAvatarInfo(ModelKey key) {
  CKorvoHandleRecord* record = records_.Find(key);
  if (!record) return;
  if (record->type == kHandleTagObject && !record->object_record) {
    record->object_record = std::make_unique<CKorvoObjectRecord>();
  }
  const CcsAvatar* avatar = WrapperOf<CcsAvatar>(key);
  if (!avatar) return;
  if (!record->public_info) {
    record->public_info = std::make_unique<CKorvoPublicInfo>();
    record->public_info->SetClientType(avatar->GetAttr());
    InitialiseVoiceAndColour(key, *record->public_info);
  }
  if (IsShownIn3D(key)) record->public_info->SetAvatarDefinition(scene_params_.avatar_definition);
}

void CKorvoObjectList::InitialiseVoiceAndColour(ModelKey key, CKorvoPublicInfo& info) {
  if (key == own_avatar_) {
    ApplyVoice(kOwnVoice, info);
    info.SetVoiceDesign(Settings().GetString("[Voice]design"));
    info.SetVoiceLanguage(OwnVoiceLanguage());
  } else if (IsBot(key)) {
    ApplyVoice(kBotVoice, info);
  } else {
    ApplyVoice(kMemberVoice, info);
    info.SetColorId(next_colour_id_++);
  }
}

int CKorvoObjectList::OwnVoiceLanguage() {
  const int chosen = Settings().GetInt("[Voice]language");
  return chosen != kUnsetLanguage ? chosen : Settings().GetInt("[World Params]voicelang");
}

bool CKorvoObjectList::RemoveHandle(ModelKey key) {
  if (key == public_group_) public_group_ = 0;
  return records_.Remove(key);
}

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

void CKorvoObjectList::ClearHandleFlag(ModelKey key, std::uint32_t bits) {
  if (CKorvoHandleRecord* record = records_.Find(key)) record->flags &= ~bits;
}

bool CKorvoObjectList::TestHandleFlag(ModelKey key, std::uint32_t bits) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record && (record->flags & bits);
}

}  // namespace korvo
