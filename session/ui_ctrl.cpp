/*
 * Runs the client's network side from one hidden window and one timer. A session is configured
 * through static CcsSession setters and then constructed; each timer cycle lets it deliver its
 * events, frees closed sessions, and posts ticks to the timer clients. Closing is done in two
 * stages, because a close can be asked for from inside an event: the session is first parked in a
 * list and then deleted once no event is being delivered.
 */
#include "session/ui_ctrl.h"

#include <algorithm>

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "control/app/trace.h"

namespace korvo {
namespace {

constexpr UINT kMainTimer = 1;
constexpr int kDefaultCycleMs = 200;
constexpr std::uint32_t kClientVersion = 40300;

// Only the first reaches the server; the others each add a receive pass, which sees it off.
constexpr int kCloseRepeats = 3;

// All or nothing: when the name is empty or "none", or one of the certificate or key settings is
// empty, only the directory is set and the protocol is not switched on.
void ConfigureExtProtocol() {
  const CKorvoSettings& settings = Settings();
  CcsSession::SetString(kExtDirectory, TheApp().GetInstallPath());
  const std::string name = settings.GetString("[World Params]extprotnam");
  const std::string clientCert = settings.GetString("[World Params]extprotclientcert");
  const std::string clientKey = settings.GetString("[World Params]extprotclientkey");
  const std::string caCert = settings.GetString("[World Params]extprotcacert");
  if (name.empty() || name == "none" || clientCert.empty() || clientKey.empty() || caCert.empty()) return;

  CcsSession::SetUseExtProtocol(true);
  CcsSession::SetString(kExtClientCert, clientCert);
  CcsSession::SetString(kExtClientKey, clientKey);
  CcsSession::SetString(kExtCaCert, caCert);
  CcsSession::SetString(kExtLibraryName, settings.GetString("[World Params]extprotdllnam"));
}

void ConfigureFirewall() {
  const CKorvoSettings& settings = Settings();
  const int option = settings.GetInt("[Firewall]firewallOption");
  CcsSession::SetFirewallOption(option);
  CcsSession::SetPortRange(settings.GetInt("[Firewall]minPort"), settings.GetInt("[Firewall]maxPort"));
  if (option == kFirewallCsProxy) {
    CcsSession::SetProxy(settings.GetString("[Firewall]proxyCsServer"),
                         settings.GetInt("[Firewall]proxyCsPort"));
  } else if (option == kFirewallHttpTunnel) {
    CcsSession::SetProxy(settings.GetString("[Firewall]proxyServer"), settings.GetInt("[Firewall]proxyPort"));
  } else {
    // The proxy is held by the class, not by a session, so an earlier one has to be overwritten.
    CcsSession::SetProxy("", 0);
  }
  CcsSession::SetProxyType(settings.GetInt("[Firewall]proxyType"));
}

}  // namespace

// With a period of 3 the countdown goes 3, 2, 1, 0: two calls give false, the third gives true and
// starts again from 3.
bool CKorvoTimerClient::Tick() {
  if (--countdown > 0) return false;
  countdown = period;
  return true;
}

CKorvoUICtrl::CKorvoUICtrl(Shell& control) {
  On(WM_TIMER, &CKorvoUICtrl::OnTimer);
  RouteRequests();
  if (!CreateMessageWindow(&control.GetWindow())) AfxThrowResourceException();

  const int configured = Settings().GetInt("[MultiUser]socketMainTimer");
  cycleMs_ = static_cast<UINT>(configured > 0 ? configured : kDefaultCycleMs);
  SetTimer(kMainTimer, cycleMs_);
  TraceMessage("CKorvoUICtrl: setMainTimerFrequence to: %u\n", cycleMs_);
}

CKorvoUICtrl::~CKorvoUICtrl() {
  Settings().StoreInt("[Firewall]proxyType", CcsSession::GetProxyType(), true);
  if (session_) session_->SndCloseScene();
  CloseSession();
  TraceMessage("CKorvoUICtrl::~CKorvoUICtrl() - clossed Session object.\n");
}

bool CKorvoUICtrl::Broadcast(UINT message, int value, CcsObject::Ticket object, bool send) {
  return listeners_.Deliver(message, value, object, send);
}

CKorvoTimerClient* CKorvoUICtrl::AddTimerClient(CWnd* window, int period) {
  period = std::max(period, 1);
  // Each client has its own allocation, so the pointer handed out stays good when the vector
  // grows.
  timerClients_.push_back(
      std::make_unique<CKorvoTimerClient>(CKorvoTimerClient{WindowRef(*window), period, period}));
  return timerClients_.back().get();
}

void CKorvoUICtrl::RemoveTimerClient(CKorvoTimerClient* client) {
  std::erase_if(timerClients_, [client](const auto& entry) { return entry.get() == client; });
}

bool CKorvoUICtrl::GetSessionInfo(SceneListInfo& info) const {
  return session_ && session_->GetConnectionInfo(info) == 0;
}

void CKorvoUICtrl::OnTimer() {
  if (session_) session_->ProcessEvents();
  DeleteRetiredSessions();
  TickTimerClients();
}

void CKorvoUICtrl::TickTimerClients() {
  for (const auto& client : timerClients_) {
    // Posted, so no handler can add or remove clients while this loop walks the list.
    if (client->Tick()) korvo::PostMessage(client->GetWindow(), WM_KORVO_TICK);
  }
}

void CKorvoUICtrl::CreateSession() {
  CcsSession::SetClientVersion(kClientVersion);
  CcsSession::SetInstallDirectory(TheApp().GetInstallPath());
  ConfigureExtProtocol();
  ConfigureFirewall();
  CcsSession::SetUseVersionServer(Settings().GetInt("[World Params]useversionserver"));
  // The base is private, so the conversion has to be made here; make_unique has no access to it.
  CcsSessionCallback& callback = *this;
  session_ = std::make_unique<CcsSession>(callback);
  TraceMessage("CKorvoUICtrl::CKorvoUICtrl() - created Session object (%p)\n",
               static_cast<void*>(session_.get()));
}

int CKorvoUICtrl::CloseSession() {
  if (!session_) return -1;
  // The first call's result is the one reported; the repeats below bring the total to four.
  const int result = session_->SndClose();
  for (int repeat = 0; repeat < kCloseRepeats; ++repeat) session_->SndClose();
  session_->Retire();
  // The move leaves session_ null, so GetSession returns null and a second close gives -1.
  retiredSessions_.push_back(std::move(session_));
  DeleteRetiredSessions();
  return result;
}

// A dialog that is shown from an event keeps the main loop running, and a reconnect may come in that time.
void CKorvoUICtrl::DeleteRetiredSessions() {
  if (!CcsSession::IsDeliveringEvent()) retiredSessions_.clear();
}

}  // namespace korvo
