/*
 * Runs the control's life: it claims the process for one instance, builds the parts, opens the
 * world tick by tick and takes everything down again. Parts are made when the window is created or
 * the control is opened, and deleted on hiding or destruction. OnTick moves through the start-up
 * states, so the world is opened on one tick and the session requested on a later one. A second
 * control in the same process stays inert and only reports an error.
 */
#include "control/korvo_ctrl.h"

#include <utility>

#include "chat/voice/software_download.h"
#include "chat/voice/voice_ctrl.h"
#include "control/app/app.h"
#include "control/app/dialog_session.h"
#include "control/app/message_dialogs.h"
#include "control/app/plugin_host.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "control/modal_thread.h"
#include "control/temp_files.h"
#include "session/chat_data_wnd.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"
#include "session/url_loader.h"
#include "ui/layout/layout_wnd.h"

namespace korvo {
namespace {

constexpr int kCreationRefused = -1;

bool g_bKorvoCtrlActive = false;

}  // namespace

// Both members are set from the flag before the body changes it, so exactly one of them starts out
// true. A refused control still connects its handlers, as StartUp has to run to show the error.
CKorvoCtrl::CKorvoCtrl() : otherInstanceActive_(g_bKorvoCtrlActive), holdsInstanceFlag_(!g_bKorvoCtrlActive) {
  On(WM_KORVO_TICK, &CKorvoCtrl::OnTick);
  On(WM_CREATE, &CKorvoCtrl::StartUp);
  On(WM_DESTROY, &CKorvoCtrl::OnDestroy);
  ConnectToContainer();
  if (otherInstanceActive_) return;
  g_bKorvoCtrlActive = true;
  TheApp().InitApp();
}

CKorvoCtrl::~CKorvoCtrl() {
  TraceMessage("CKorvoCtrl::~CKorvoCtrl() %p\n", static_cast<void*>(this));
  if (modalThread_ != nullptr) modalThread_->Abort();
  // A control that never got its parts may still hold the instance flag, and would block later
  // controls if it kept it.
  if (IsStarted() || holdsInstanceFlag_) ShutDown();
}

int CKorvoCtrl::StartUp() {
  if (otherInstanceActive_) {
    CKorvoErrorDlg box(Settings().GetString("[DialogString]mvproLoadError"));
    RunModal(box);
    // A result of -1 from WM_CREATE makes Windows give up creating the window.
    return kCreationRefused;
  }
  try {
    CreateParts();
  } catch (const std::exception& failure) {
    AfxThrowResourceException(failure.what());
  }
  return 0;
}

// Each part looks for those before it as it is made.
void CKorvoCtrl::CreateParts() {
  SetCurrent(this);
  uiCtrl_ = std::make_unique<CKorvoUICtrl>(*this);
  objectList_ = std::make_unique<CKorvoObjectList>(*this, *uiCtrl_);
  layoutWnd_ = std::make_unique<CKorvoLayoutWnd>(this);
  TheApp().SetLayoutWnd(layoutWnd_.get());
  TraceMessage("CKorvoCtrl::StartUp() creating new Voice Control\n");
  voiceCtrl_ = std::make_unique<CKorvoVoiceCtrl>(this);
  plugInUpdates_ = std::make_unique<PlugInUpdates>(this);
  chatDataWnd_ = std::make_unique<CKorvoChatDataWnd>(*this);
  timerClient_ = uiCtrl_->AddTimerClient(this, kCyclesPerSecond);
}

void CKorvoCtrl::OnTick() {
  if (!IsStarted()) return;
  if (startUpState_ == StartUpState::kWaitingForParams && paramsRead_) {
    // Advanced before the calls below, so a tick arriving while they run cannot open the world a
    // second time.
    startUpState_ = StartUpState::kWorldOpened;
    OnActivateInPlace(true);
    if (FollowRedirect()) return;
    OpenWorld();
  } else if (startUpState_ == StartUpState::kWorldOpened) {
    startUpState_ = StartUpState::kSessionRequested;
    objectList_->RequestOpenSession(true);
  } else if (startUpState_ == StartUpState::kWaitingForParams && !failedWorld_.empty()) {
    ShowLoadFailure();
  }
  korvo::SendMessage(GetHostWindow(), WM_KORVO_HOST_STARTUP);
}

bool CKorvoCtrl::FollowRedirect() {
  constexpr std::string_view kRedirect = "[Temp]loadworld";
  const std::string redirect = Settings().GetString(kRedirect);
  if (redirect.empty()) return false;
  // Cleared before the document is shown, so the redirect is followed once.
  Settings().SetString(kRedirect, "");
  const std::size_t blank = redirect.find(' ');
  ShowDocument(redirect.substr(0, blank), blank == std::string::npos ? "_self" : redirect.substr(blank + 1));
  return true;
}

void CKorvoCtrl::OpenWorld() {
  objectList_->SetAuthentication(Settings().GetString("[World Params]authenticationid"),
                                 Settings().GetString("[World Params]authenticationpw"));
  layoutWnd_->ApplyFrameSizes();
  objectList_->OpenWorldScene();
}

void CKorvoCtrl::Set3dMode(const PlaceView& view) {
  if (layoutWnd_ == nullptr) return;
  layoutWnd_->Set3dMode(view.mode);
  rightAligned_ = Settings().GetInt("[World Params]rightaligned") != 0;
  if (view.mode == Mode3d::kX3d) {
    RefuseX3dScene(view.world);
  } else if (!std::exchange(x3dNote_, {}).empty()) {
    ShowStatus("");
  }
}

// May run more than once for a control, for instance after each hiding. Hiding gives up the
// instance flag, so another control can take it before this one is reopened; the process-wide
// state then belongs to that one and is left alone.
void CKorvoCtrl::ShutDown() {
  TraceMessage("CKorvoCtrl::ShutDown() %p\n", static_cast<void*>(this));
  if (IsStarted()) DeleteParts();
  const bool anotherOwnsProcess = g_bKorvoCtrlActive && !holdsInstanceFlag_;
  if (!anotherOwnsProcess) ReleaseProcess();
  if (Current() == this) SetCurrent(nullptr);
}

// The object list and the UI control go last, in reverse order of creation, because the list was
// built on the UI control and timer clients are removed through it. The application's pointer to
// the layout window is cleared before that window is deleted.
void CKorvoCtrl::DeleteParts() {
  if (timerClient_ != nullptr) uiCtrl_->RemoveTimerClient(std::exchange(timerClient_, nullptr));
  plugInUpdates_.reset();
  voiceCtrl_.reset();
  chatDataWnd_.reset();
  uiCtrl_->RemoveAllTimerClients();
  TheApp().SetLayoutWnd(nullptr);
  layoutWnd_.reset();
  RemoveListeners();
  objectList_.reset();
  uiCtrl_.reset();
}

void CKorvoCtrl::ReleaseProcess() {
  CKorvoUrlLoader::ShutDown();
  RemoveTempFiles();
  holdsInstanceFlag_ = false;
  g_bKorvoCtrlActive = false;
}

bool CKorvoCtrl::OnDoVerb(int verb) {
  TraceMessage("CKorvoCtrl::OnDoVerb() %p %d \n", static_cast<void*>(this), verb);
  return !otherInstanceActive_ && COleControl::OnDoVerb(verb);
}

bool CKorvoCtrl::OnOpen() {
  TraceMessage("CKorvoCtrl::OnOpen() %p\n", static_cast<void*>(this));
  const bool opened = COleControl::OnOpen();
  // Hiding deletes the parts, and a window that still exists gets no second WM_CREATE, so they are
  // rebuilt here. The test avoids a second set when WM_CREATE has just made them.
  if (opened && !IsStarted()) StartUp();
  return opened;
}

void CKorvoCtrl::OnHide() {
  TraceMessage("CKorvoCtrl::OnHide() %p\n", static_cast<void*>(this));
  COleControl::OnHide();
  if (IsStarted()) ShutDown();
}

void CKorvoCtrl::OnDestroy() {
  TraceMessage(" CKorvoCtrl::OnDestroy()\n");
  Default();
}

}  // namespace korvo
