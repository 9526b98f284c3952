#include "session/net/ccs_session.h"

#include <stdexcept>
#include <vector>

#include "session/net/ccs_calls.h"

namespace korvo {
namespace {

constexpr std::uint32_t kOwnClientType = 17;
constexpr int kReceiveBudget = 100;
constexpr int kStringTableSize = 255;

constexpr int kDefaultMinPort = 4200;
constexpr int kDefaultMaxPort = 4299;

struct Options {
  std::uint32_t client_version = 0;
  int min_port = kDefaultMinPort;
  int max_port = kDefaultMaxPort;
  int firewall_option = kFirewallUdp;
  bool use_ext_protocol = false;
  std::string proxy_host;
  int proxy_port = 0;
  int proxy_type = -1;
  std::vector<std::string> strings;
};

Options g_options;

void ApplyFirewallOptions() {
  csSetPortRange(g_options.min_port, g_options.max_port);
  if (g_options.proxy_type >= 0) {
    csSetProxyType(g_options.proxy_type);
  } else {
    g_options.proxy_type = csGetProxyType();
  }
  const int option = g_options.firewall_option;
  if (option == kFirewallCsProxy || option == kFirewallHttpTunnel) {
    csSetProxy(g_options.proxy_host.c_str(), g_options.proxy_port);
  }
  csSetCsProxy(option == kFirewallCsProxy);
  csSetDirectTcp(option == kFirewallDirectTcp);
  csSetHttpProxy(option == kFirewallHttpTunnel);
}

/** The plug-in's options serve one session: the next world may not want it. */
void HandOverExtProtocol() {
  csSetExtProtUse(g_options.use_ext_protocol);
  int index = 0;
  for (const std::string& text : g_options.strings) csSetExtProtParam(index++, text.c_str());
  g_options.strings.clear();
  g_options.use_ext_protocol = false;
}

/** A retired session can outlast the start of the next one, so it is the last that stops the library. */
void StopLibraryIfUnused() {
  if (csSessionGetCount() == 0) csExit(1);
}

}  // namespace

void CcsSession::SetClientVersion(std::uint32_t version) { g_options.client_version = version; }

void CcsSession::SetPortRange(int min, int max) {
  g_options.min_port = min;
  g_options.max_port = max;
}

void CcsSession::SetFirewallOption(int option) { g_options.firewall_option = option; }
void CcsSession::SetUseExtProtocol(bool use) { g_options.use_ext_protocol = use; }

void CcsSession::SetProxy(const std::string& host, int port) {
  g_options.proxy_host = host;
  g_options.proxy_port = port;
}

void CcsSession::SetProxyType(int type) { g_options.proxy_type = type; }
int CcsSession::GetProxyType() { return g_options.proxy_type = csGetProxyType(); }

void CcsSession::SetString(int index, const std::string& text) {
  if (index < 0 || index >= kStringTableSize) return;
  const auto slot = static_cast<std::size_t>(index);
  if (g_options.strings.size() <= slot) g_options.strings.resize(slot + 1);
  g_options.strings[slot] = text;
}

void CcsSession::SetUseVersionServer(int use) { csSetUseVersionServer(use); }

CcsSession::CcsSession(CcsSessionCallback& callback) : callback_(&callback) {
  csInit(0, nullptr, kOwnClientType, g_options.client_version);
  ApplyFirewallOptions();
  HandOverExtProtocol();
  handle_ = csSessionCreate();
  if (handle_ < 1) {
    StopLibraryIfUnused();
    throw std::runtime_error("the network session cannot be created");
  }
  csAttachUserData(handle_, this);
  RegisterEvents();
}

CcsSession::~CcsSession() {
  Retire();
  csSessionDelete(handle_);
  StopLibraryIfUnused();
}

void CcsSession::Retire() {
  callback_ = nullptr;
  CcsObject::DetachAllOf(handle_);
}

void CcsSession::ProcessEvents() {
  csReceiveEvents(handle_, kReceiveBudget);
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

int CcsSession::GetConnectionInfo(SceneListInfo& info) const {
  std::uint32_t total_users = 0;
  std::uint32_t scene_users = 0;
  std::uint32_t scene_count = 0;
  const int result = csSessionGetSceneListInfo(handle_, &total_users, &scene_users, &scene_count);
  info = {static_cast<int>(total_users), static_cast<int>(scene_users), static_cast<int>(scene_count)};
  return result;
}

std::string CcsSession::GetHubMessage() const { return CopyOfText(csSessionGetHubMessage(handle_)); }
std::string CcsSession::GetAuthUrl() const { return CopyOfText(csSessionGetAuthUrl(handle_)); }

int CcsSession::ReqOpen(bool force) { return csSessionReqOpen(handle_, force); }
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
  return group < 1 ? nullptr : CcsGroup::FromHandle(ThenReceive(group));
}

int CcsSession::SndClose() { return ThenReceive(csSessionSndClose(handle_), handle_); }
int CcsSession::SndCloseScene() { return ThenReceive(csSessionSndCloseScene(handle_), handle_); }
int CcsSession::SndMyPosition() { return ThenReceive(csSessionSndMyPosition(handle_), handle_); }

}  // namespace korvo
