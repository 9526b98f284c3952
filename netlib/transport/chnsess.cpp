/*
 * Turns the API layer's calls into changes of session state and into packets built by the chibuild
 * functions. Most calls go through WithSession or WithScene, which find the target from the handle
 * and run the lambda on it. Opening a session resolves the hosts, opens a connection and builds
 * the login, and drops the connection if a step fails. A scene joins the session's list once its
 * open request is built, and stays there, marked as closing, after its close is sent.
 */
#include "netlib/transport/chnsess.h"

#include <algorithm>

#include "netlib/transport/chibuild.h"

namespace korvo {
namespace {

constexpr int kOpenTries = 100;

chnErr Resolve(std::string_view host, int32_t port, os::Address& address) {
  // Checked before the cast, which would turn 65536 into port 0.
  if (port < 1 || port > UINT16_MAX) return kChnBadArgument;
  address.port = static_cast<uint16_t>(port);
  return chnResolveHost(host, address.host);
}

bool UsesProxy(const chnSessionSettings& settings) {
  return !settings.proxyHost.empty() && (settings.httpProxy || settings.csProxy);
}

chnConnMode ModeFor(const chnSessionSettings& settings) {
  // A proxy outweighs directTcp, and the HTTP kind outweighs the other when both are set.
  if (UsesProxy(settings)) return settings.httpProxy ? chnConnMode::kTunnel : chnConnMode::kCsProxy;
  return settings.directTcp ? chnConnMode::kDirectTcp : chnConnMode::kUdp;
}

chnErr Connect(chnsessSession& session, std::string_view host, int32_t port) {
  const chnSessionSettings& settings = session.settings;
  os::Address proxy;
  chnErr result = Resolve(host, port, session.server);
  if (result == kChnOk && UsesProxy(settings))
    result = Resolve(settings.proxyHost, settings.proxyPort, proxy);
  // Both lookups come first, so a bad host or port returns before a connection is made.
  if (result != kChnOk) return result;

  session.routes.fill(session.server);
  session.connection =
      std::make_unique<chnConn>(ModeFor(settings), session.server, proxy, chnsessConfig().binding);
  // Seeded so that the loop runs at least once. It goes on just while the address is in use; any
  // other result, good or bad, ends it, and after 100 such tries this error is returned.
  result = kChnConnectAddressInUse;
  for (int tries = 0; tries < kOpenTries && result == kChnConnectAddressInUse; ++tries) {
    result = session.connection->Open();
  }
  return result;
}

// A scene may be spread over several servers, and each must hear of the close. Its home is told last.
std::vector<os::Address> ServersOf(const chnsessScene& scene) {
  const os::Address home = scene.routes[PKT_OPEN_SESSION];
  std::vector<os::Address> servers;
  // Index 0 is passed over. With routes B, B, home, C from index 1 on, the result is B, C, home.
  for (const os::Address route : std::span(scene.routes).subspan(1)) {
    if (route != home && std::find(servers.begin(), servers.end(), route) == servers.end()) {
      servers.push_back(route);
    }
  }
  servers.push_back(home);
  return servers;
}

std::string WithNul(std::string_view text) { return std::string(text) + '\0'; }

bool Every(const chnRequestHead&) { return true; }

}  // namespace

CSHandle chnsessCreate() {
  const CSHandle handle = chnsessGetTable().Alloc();
  // The session takes its handle at construction, so the handle is allocated first and the session
  // bound to it afterwards.
  if (handle == 0) return 0;
  chnPlugInSelect(chnsessGetTable().Bind(handle, std::make_unique<chnsessSession>(handle))->settings);
  return handle;
}

int32_t chnsessDestroy(CSHandle session) { return chnsessGetTable().Free(session) ? kChnOk : kChnBadSession; }

int32_t chnsessOpen(CSHandle handle, CSHandle context, std::string_view host, int32_t port,
                    std::string_view userId, std::string_view password) {
  return WithSession(handle, [&](chnsessSession& session) {
    chnsessDropConnection(session);
    session.serverSessionId = 0;
    session.phase = chnSessionPhase::kLoggingIn;
    chnErr result = Connect(session, host, port);
    if (result == kChnOk) result = chibuildSessionOpen(session, context, userId, password);
    if (result != kChnOk) chnsessDropConnection(session);
    return result;
  });
}

int32_t chnsessClose(CSHandle handle) {
  return WithSession(handle, [](chnsessSession& session) {
    // Cleared first, or a close that chibuildClose queues would be thrown out too. The connection
    // stays, for chnsessFinishClose drops it when it is given the server session id.
    chnsessClearQueues(session);
    chibuildClose(session, session.serverSessionId, session.routes[PKT_OPEN_SESSION]);
  });
}

int32_t chnsessGiveUp(CSHandle handle) {
  return WithSession(handle, [](chnsessSession& session) { chnsessGiveUpEnvelopes(session, chTimerNow()); });
}

int32_t chnsessDisconnect(CSHandle handle) {
  return WithSession(handle, [](chnsessSession& session) { chnsessDropConnection(session); });
}

int32_t chnsessOpenScene(CSHandle handle, CSHandle context, bool visible, std::string_view sceneName,
                         std::string_view nickname, std::string_view definition,
                         std::string_view publicInfo) {
  return WithSession(handle, [&](chnsessSession& session) {
    auto scene = std::make_unique<chnsessScene>(session);
    scene->name = sceneName;
    scene->own.attributeWord =
        chnsessConfig().clientType << kClientTypeShift | (visible ? 0 : kAttributeInvisible);
    scene->own.nickname = WithNul(nickname);
    scene->ownDefinition = definition;
    scene->ownPublicInfo = publicInfo;
    const chnErr result = chibuildOpenScene(*scene, context);
    // Until here the scene belongs to the local pointer, so a failed build frees it and leaves the
    // list as it was.
    if (result == kChnOk) session.scenes.push_back(std::move(scene));
    return result;
  });
}

int32_t chnsessCancelOpenScene(CSHandle handle) {
  return WithSession(handle, [](chnsessSession& session) {
    chibuildCancel(session, PKT_OPEN_SCENE, Every);
    // The cancel names no scene, so all that still wait for their reply go; entered ones stay.
    std::erase_if(session.scenes, [](const auto& scene) { return !scene->opened(); });
  });
}

int32_t chnsessCloseScene(CSHandle handle, uint32_t sceneId) {
  return WithScene(handle, sceneId, kChnNoScene, [](chnsessScene& scene) {
    // The scene is marked and kept, because chnsessFinishClose looks for a closing scene by its
    // own avatar's id.
    scene.closing = true;
    // Must come before the closes are built: PKT_CLOSE is itself among the types that this drops
    // for the scene's own avatar.
    chnsessDropScenePackets(scene.session, scene);
    for (const os::Address server : ServersOf(scene)) chibuildClose(scene.session, scene.own.id, server);
  });
}

int32_t chnsessReqAuthUrl(CSHandle handle, std::string_view request) {
  return WithSession(handle, [&](chnsessSession& session) { return chibuildAuthUrl(session, request); });
}

int32_t chnsessCancelAuthUrl(CSHandle handle) {
  return WithSession(handle, [](chnsessSession& session) { chibuildCancel(session, PKT_AUTH_URL, Every); });
}

int32_t chnsessReqSetMotionName(CSHandle handle, uint32_t sceneId, CSHandle context, std::string_view name) {
  return WithScene(handle, sceneId, kChnNoScene,
                   [&](chnsessScene& scene) { return chibuildSetMotionName(scene, WithNul(name), context); });
}

int32_t chnsessCancelSetMotionName(CSHandle handle, uint32_t sceneId) {
  return WithScene(handle, sceneId, kChnNoScene, [](chnsessScene& scene) {
    chibuildCancel(scene.session, PKT_STATE, Every);
    scene.settingMotionName = false;
  });
}

int32_t chnsessReqSceneUrl(CSHandle handle, uint32_t sceneId, CSHandle context) {
  return WithSession(handle, [&](chnsessSession& session) {
    session.awaitedUrlSceneId = sceneId;
    chibuildRequest(session, kSubSceneUrl, PacketWriter().u32(sceneId).u8(kTagSceneUrl).view(), context);
  });
}

int32_t chnsessCancelSceneUrl(CSHandle handle, uint32_t sceneId) {
  return WithSession(handle, [&](chnsessSession& session) {
    // After requests for scene 7 and then 9, a cancel for 7 leaves 9 awaited.
    if (session.awaitedUrlSceneId == sceneId) session.awaitedUrlSceneId = 0;
  });
}

int32_t chnsessReqSceneList(CSHandle handle, CSHandle context) {
  return WithSession(handle, [&](chnsessSession& session) {
    chibuildRequest(session, session.extendedSceneList ? kSubSceneListExt : kSubSceneList, {}, context);
  });
}

int32_t chnsessCancelSceneList(CSHandle handle) {
  return WithSession(handle, [](chnsessSession& session) {
    // Both forms are matched, as chnsessGetSceneListInfo may have switched the form after the
    // request was made. Other kinds of PKT_REQUEST are left alone.
    chibuildCancel(session, PKT_REQUEST, [](const chnRequestHead& head) {
      return head.subType == kSubSceneList || head.subType == kSubSceneListExt;
    });
  });
}

int32_t chnsessGetSceneListInfo(CSHandle handle, uint32_t* first, uint32_t* second, uint32_t* third) {
  std::array<uint32_t, 3> values{};
  const int32_t result = WithSession(handle, [&](chnsessSession& session) {
    // The first value alone decides whether there is anything to give. On this path, as for a bad
    // handle, the zeros in values are what the caller gets.
    if (session.sceneListInfo[0] == kNoSceneListValue) return kChnNoState;
    values = session.sceneListInfo;
    session.extendedSceneList = true;
    return kChnOk;
  });
  if (first != nullptr) *first = values[0];
  if (second != nullptr) *second = values[1];
  if (third != nullptr) *third = values[2];
  return result;
}

uint16_t chnsessGetLocalPort(CSHandle handle) {
  const chnsessSession* session = chnsessFromHandle(handle);
  return session != nullptr && session->connection ? session->connection->LocalPort() : 0;
}

}  // namespace korvo
