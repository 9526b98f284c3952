/*
 * Wraps one login to a server in an object that sits on the library's handle-based calls. Static
 * setters mostly gather options in one shared record, and the constructor passes that record to
 * the library before it creates the session handle, so a later change to it waits for the next
 * session. While the session lives, `ProcessEvents` receives data and lets the library call the
 * event handler, which finds this object through the pointer attached to the handle. `Retire`
 * silences the object first; the destructor then deletes the handle and stops the library if no
 * other session is left.
 */
#include "session/net/ccs_session.h"

#include <stdexcept>
#include <vector>

#include "control/app/trace.h"
#include "session/net/ccs_calls.h"

namespace korvo {
namespace {

constexpr std::uint32_t kOwnClientType = 17;
constexpr int kReceiveBudget = 100;
constexpr int kStringTableSize = 255;

constexpr int kDefaultMinPort = 4200;
constexpr int kDefaultMaxPort = 4299;

// Shared by all sessions of the process. The constructor reads it once, so the setters must run
// before the session that should use their values.
struct Options {
  std::uint32_t clientVersion = 0;
  std::string installDirectory;
  int minPort = kDefaultMinPort;
  int maxPort = kDefaultMaxPort;
  int firewallOption = kFirewallUdp;
  bool useExtProtocol = false;
  std::string proxyHost;
  int proxyPort = 0;
  // Negative stands for no choice; 0 and above is handed to the library as it is.
  int proxyType = -1;
  std::vector<std::string> strings;
};

Options g_options;

// Needs an initialised library and must come before `csSessionCreate`; the constructor keeps that
// order.
void ApplyFirewallOptions() {
  csSetPortRange(g_options.minPort, g_options.maxPort);
  if (g_options.proxyType >= 0) {
    csSetProxyType(g_options.proxyType);
  } else {
    // Keeps what the library picked. If that is 0 or more, the next session passes it on
    // explicitly.
    g_options.proxyType = csGetProxyType();
  }
  const int option = g_options.firewallOption;
  // Only these two options go through a proxy, so for the others a host stored by `SetProxy` stays
  // unused.
  if (option == kFirewallCsProxy || option == kFirewallHttpTunnel) {
    csSetProxy(g_options.proxyHost.c_str(), g_options.proxyPort);
  }
  // All three switches are written every time, which turns off the choice of an earlier session.
  // With `kFirewallUdp` all three are false.
  csSetCsProxy(option == kFirewallCsProxy);
  csSetDirectTcp(option == kFirewallDirectTcp);
  csSetHttpProxy(option == kFirewallHttpTunnel);
}

/** The plug-in's options serve one session: the next world may not want it. */
void HandOverExtProtocol() {
  // The position in the table is the parameter number. If only `SetString(3, ...)` was called,
  // four parameters are sent, and numbers 0 to 2 are empty.
  csSetExtProtUse(g_options.useExtProtocol);
  int index = 0;
  for (const std::string& text : g_options.strings) csSetExtProtParam(index++, text.c_str());
  // This happens before the session handle is made, so an attempt that then fails has used up the
  // strings as well.
  g_options.strings.clear();
  g_options.useExtProtocol = false;
}

/** A retired session can outlast the start of the next one, so it is the last that stops the library. */
void StopLibraryIfUnused() {
  // Call it only after the own handle is deleted or was never made, otherwise the count still
  // includes it.
  if (csSessionGetCount() == 0) csExit(1);
}

}  // namespace

void CcsSession::SetClientVersion(std::uint32_t version) { g_options.clientVersion = version; }
void CcsSession::SetInstallDirectory(const std::string& directory) { g_options.installDirectory = directory; }

void CcsSession::SetPortRange(int min, int max) {
  g_options.minPort = min;
  g_options.maxPort = max;
}

void CcsSession::SetFirewallOption(int option) { g_options.firewallOption = option; }
void CcsSession::SetUseExtProtocol(bool use) { g_options.useExtProtocol = use; }

void CcsSession::SetProxy(const std::string& host, int port) {
  g_options.proxyHost = host;
  g_options.proxyPort = port;
}

void CcsSession::SetProxyType(int type) { g_options.proxyType = type; }
int CcsSession::GetProxyType() { return g_options.proxyType = csGetProxyType(); }

void CcsSession::SetString(int index, const std::string& text) {
  if (index < 0 || index >= kStringTableSize) return;
  const auto slot = static_cast<std::size_t>(index);
  // The table grows only as far as the highest index in use, so the number of parameters sent
  // follows from that index.
  if (g_options.strings.size() <= slot) g_options.strings.resize(slot + 1);
  g_options.strings[slot] = text;
}

// Goes straight to the library and leaves no trace in `g_options`.
void CcsSession::SetUseVersionServer(int use) { csSetUseVersionServer(use); }

// The port range is copied because the setters may change `g_options` during the session, while
// `TraceLocalPort` must compare with the range this session was given.
CcsSession::CcsSession(CcsSessionCallback& callback)
    : callback_(&callback), minPort_(g_options.minPort), maxPort_(g_options.maxPort) {
  const std::string& directory = g_options.installDirectory;
  csInit(0, directory.empty() ? nullptr : directory.c_str(), kOwnClientType, g_options.clientVersion);
  ApplyFirewallOptions();
  HandOverExtProtocol();
  handle_ = csSessionCreate();
  // A constructor that throws gets no destructor call, so the library has to be stopped here.
  if (handle_ < 1) {
    StopLibraryIfUnused();
    throw std::runtime_error("the network session cannot be created");
  }
  // Must precede `RegisterEvents`, because the handler drops events of a handle without this
  // pointer.
  csAttachUserData(handle_, this);
  RegisterEvents();
}

// Retiring first means that an event raised by `csSessionDelete` finds no callback and is dropped.
CcsSession::~CcsSession() {
  Retire();
  csSessionDelete(handle_);
  StopLibraryIfUnused();
}

void CcsSession::Retire() {
  // Also ends the loop in `ProcessEvents` when an event's own callback retires the session.
  callback_ = nullptr;
  CcsObject::DetachAllOf(handle_);
}

void CcsSession::ProcessEvents() {
  csReceiveEvents(handle_, kReceiveBudget);
  // `callback_ ` is tested again before each event, since the previous one may have retired the
  // session.
  while (callback_ && csProcessEvent(handle_) > 0) {
  }
}

int CcsSession::GetLastError() const { return csGetLastError(handle_); }
void CcsSession::SetServer(const std::string& host, int port) {
  csSessionSetServer(handle_, host.c_str(), port);
}
void CcsSession::SetUserId(const std::string& user) { csSessionSetUserId(handle_, user.c_str()); }
void CcsSession::SetPasswd(const std::string& password) { csSessionSetPasswd(handle_, password.c_str()); }
void CcsSession::SetSceneName(const std::string& name) { csSceneSetName(handle_, name.c_str()); }
void CcsSession::SetHorizon(int distance) { csSessionSetHorizon(handle_, distance); }
void CcsSession::SetHorizonCount(int count) { csSessionSetHorizonCount(handle_, count); }
void CcsSession::SetMaxNeighboursPP(int count) { csSessionSetMaxNeighboursPP(handle_, count); }

CcsAvatar* CcsSession::GetMyAvatar() const { return CcsAvatar::FromHandle(csSessionGetMyAvatar(handle_)); }
CcsScene* CcsSession::GetCurrentScene() const {
  return CcsScene::FromHandle(csSessionGetCurrentScene(handle_));
}
std::unique_ptr<CcsTagObj> CcsSession::CreateTagObj() {
  return CcsTagObj::FromHandle(csTagObjCreate(handle_));
}
CcsPeer* CcsSession::CreatePeer() { return CcsPeer::FromHandle(csPeerCreate(handle_)); }

bool CcsSession::IsLoggedIn() const {
  const int32_t state = csSessionGetState(handle_);
  return state == CSSessionOpen || state == CSSessionInScene;
}

int CcsSession::GetConnectionInfo(SceneListInfo& info) const {
  std::uint32_t totalUsers = 0;
  std::uint32_t sceneUsers = 0;
  std::uint32_t sceneCount = 0;
  const int result = csSessionGetSceneListInfo(handle_, &totalUsers, &sceneUsers, &sceneCount);
  // Written whatever the result, so a caller's old totals do not survive a failed call. Check the
  // result before using them.
  info = {static_cast<int>(totalUsers), static_cast<int>(sceneUsers), static_cast<int>(sceneCount)};
  return result;
}

std::string CcsSession::GetHubMessage() const { return CopyOfText(csSessionGetHubMessage(handle_)); }
std::string CcsSession::GetAuthUrl() const { return CopyOfText(csSessionGetAuthUrl(handle_)); }

int CcsSession::ReqOpen(bool force) {
  const int result = csSessionReqOpen(handle_, force);
  if (result >= 0) TraceLocalPort();
  return result;
}

// The library falls back to any port when every port of the range is taken, which a firewall may not let
// through.
void CcsSession::TraceLocalPort() {
  const int port = csSessionGetLocalPort(handle_);
  // A range counts only if it is in order and within 1 to 65535; otherwise there is nothing to
  // compare with.
  const bool ranged = minPort_ >= 1 && minPort_ <= maxPort_ && maxPort_ <= UINT16_MAX;
  // With 4200 to 4299, port 4250 is silent and port 4350 is traced. `tracedPort_` keeps a second
  // call, from the open event, from repeating the same port.
  if (!ranged || port <= 0 || (port >= minPort_ && port <= maxPort_) || port == tracedPort_) return;
  tracedPort_ = port;
  TraceMessage("CcsSession: no local port from %d to %d was free; the connection uses port %d\n", minPort_,
               maxPort_, port);
}

int CcsSession::ReqOpenScene(bool visible, bool force) {
  return csSessionReqOpenScene(handle_, visible, force);
}
int CcsSession::ReqSceneList(bool force) { return csSessionReqSceneList(handle_, force); }
int CcsSession::ReqAuthUrl(bool force) { return csSessionReqAuthUrl(handle_, force); }
int CcsSession::ReqAvatarAll(bool force) { return csAvatarReqAll(handle_, force); }
int CcsSession::ReqGroupList(bool force) { return csGrpReqList(handle_, force); }

CcsGroup* CcsSession::ReqGroupStart(int access, bool force, const std::string& topic,
                                    const std::string& description) {
  const CSHandle group = csGrpReqStart(handle_, access, force, topic.c_str(), description.c_str());
  // Anything below 1 is an error code and must not be looked up as a handle.
  return group < 1 ? nullptr : CcsGroup::FromHandle(ThenReceive(group));
}

// The result here is no handle, unlike in `ReqGroupStart`, so the session's handle goes along
// separately.
int CcsSession::SndClose() { return ThenReceive(csSessionSndClose(handle_), handle_); }
int CcsSession::SndCloseScene() { return ThenReceive(csSessionSndCloseScene(handle_), handle_); }
int CcsSession::SndMyPosition() { return ThenReceive(csSessionSndMyPosition(handle_), handle_); }

}  // namespace korvo
