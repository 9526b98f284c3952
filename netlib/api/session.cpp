// A session's life, and what it tells of itself.
#include "netlib/api/session.h"

#include "netlib/api/call.h"
#include "netlib/api/library.h"
#include "netlib/api/routes.h"
#include "netlib/transport/chnevt.h"
#include "netlib/transport/chnsess.h"

namespace korvo {
namespace {

constexpr int32_t kBudgetWhileClosing = 100;

// Gives what is waiting to be sent, and the acknowledgements that are due, a last chance.
void FlushNetwork(const CSSession& session) { chnEvtReceive(session.net, kBudgetWhileClosing); }

void Connect(CSSession& session) {
  for (const auto routes : {chiSessionRoutes(), chiAvatarRoutes(), chiPeerRoutes(), chiShObjectRoutes(),
                            chiGrpRoutes(), chiSceneRoutes()}) {
    for (const chiRoute& route : routes) {
      chnEvtSetHandler(session.net, route.id, route.handler);
      chnEvtActivate(session.net, route.id);
    }
  }
  std::vector<CSSession*>& sessions = chiLib().sessionsByNet;
  const uint16_t slot = chHandleSplit(session.net).slot;
  if (slot >= sessions.size()) sessions.resize(slot + size_t{1});
  sessions[slot] = &session;
}

void EmptyScene(CSSession& session) {
  session.groupListRequest.Cancel();
  chiPeerDeleteAll(session);
  chiGrpDeleteAll(session);
  chiAvatarDeleteAll(session);
  chiShObjectDeleteAll(session);
}

void chiSessionCloseScene(CSSession& session) {
  session.leavingScene = true;
  EmptyScene(session);
  if (!session.leavingScene) return;  // a handler has finished the job

  FlushNetwork(session);
  int32_t result = kChnOk;
  if (!session.serverLost && session.currentScene != nullptr) {
    result = chnsessCloseScene(session.net, session.SceneId());
    FlushNetwork(session);
    session.currentScene = nullptr;
  }
  session.leavingScene = false;
  session.state = CSSessionOpen;
  session.myAvatarVisible = false;
  chiReportNetError(session, __func__, result);
}

void DeleteScenesAndTagObjects(CSSession& session) {
  for (CSScene& scene : session.scenes) {
    if (&scene != session.currentScene) chiSceneDelete(scene, chiDeleter::kLibrary);
  }
  chiTagObjDeleteAll(session);
}

void CancelRequests(CSSession& session) {
  for (chiRequest* request :
       {&session.openRequest, &session.openSceneRequest, &session.sceneListRequest, &session.authUrlRequest,
        &session.groupListRequest, &session.avatarListRequest}) {
    request->Cancel();
  }
  if (session.currentScene != nullptr) chiSceneCancelRequests(*session.currentScene);
}

// Nothing under way is sent again once the session is closed. Our own chat among it reached nobody, and the
// host learns so while its groups still stand, as from a lost server, after what had come before.
void GiveUpWhatIsUnderWay(const CSSession& session) {
  chnsessGiveUp(session.net);
  FlushNetwork(session);
  while (chnEvtProcess(session.net) > 0) {
  }
}

void chiSessionCloseSession(CSSession& session) {
  if (!session.serverLost && session.state == CSSessionInScene) GiveUpWhatIsUnderWay(session);
  if (session.state == CSSessionInScene) chiSessionCloseScene(session);
  DeleteScenesAndTagObjects(session);
  CancelRequests(session);

  FlushNetwork(session);
  int32_t result = kChnOk;
  if (!session.serverLost && session.state == CSSessionOpen) {
    result = chnsessClose(session.net);
    FlushNetwork(session);
  }
  session.state = CSSessionClosed;
  chiReportNetError(session, __func__, result);
}

// With the events off, so that no handler can add to what has to go.
void Destroy(CSSession& session) {
  session.events.DeactivateAll();
  EmptyScene(session);
  CancelRequests(session);
  session.currentScene = nullptr;
  DeleteScenesAndTagObjects(session);
  session.deferred.DropAll();
  if (session.myAvatar != nullptr) session.avatars.Destroy(*session.myAvatar);
  chnsessDestroy(session.net);
  if (chiSessionOfNet(session.net) == &session)
    chiLib().sessionsByNet[chHandleSplit(session.net).slot] = nullptr;
  chiLib().sessions.Destroy(session);
}

}  // namespace

void chiSessionDelete(CSSession& session, chiDeleter deleter) {
  FlushNetwork(session);
  chiSessionCloseSession(session);
  EmptyScene(session);  // peers and shared objects can be made outside a scene too
  chiAnnounceDelete(session, deleter, CSEvtSessionPreDelete);
  if (session.alive) Destroy(session);
}

}  // namespace korvo

using namespace korvo;

CSHandle csSessionCreate() {
  const chiLock lock;
  CSSession* session = chiLib().Started() ? chiLib().sessions.Create(nullptr) : nullptr;
  if (session == nullptr) return CSNoHandle;
  session->session = session;
  session->net = chnsessCreate();
  session->myAvatar = session->avatars.Create(session);
  if (session->net == 0 || session->myAvatar == nullptr) {
    Destroy(*session);
    return CSNoHandle;
  }
  Connect(*session);
  return session->handle;
}

void csSessionDelete(CSHandle handle) {
  if (const chiCall<CSSession> session{handle}) chiSessionDelete(*session, chiDeleter::kUser);
}

int32_t csSessionSndClose(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return kFailed;
  if (session->state == CSSessionClosed) return session.Fail(CSErrWrongState);
  chiSessionCloseSession(*session);
  return 0;
}

int32_t csSessionSndCloseScene(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return kFailed;
  if (session->state != CSSessionInScene) return session.Fail(CSErrWrongState);
  chiSessionCloseScene(*session);
  return 0;
}

void csSessionSndUpdateMyAvatar(CSHandle handle) {
  if (const chiCall<CSSession> session{handle}) session.Fail(CSErrNotSupported);
}

uint16_t csSessionGetCount() {
  const chiLock lock;
  return chiLib().Started() ? chiLib().sessions.Count() : kBadCount;
}

int32_t csSessionResetIter() {
  const chiLock lock;
  chiLib().sessions.ResetIter();
  return chiLib().Started() ? 0 : kFailed;
}

CSHandle csSessionGetNext() {
  const chiLock lock;
  return chiLib().Started() ? chiLib().sessions.GetNext() : CSNoHandle;
}

int32_t csSessionGetState(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->state : CSSessionBadHandle;
}

int32_t csSessionIsMyAvatarVisible(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? int32_t{session->myAvatarVisible} : CSSessionBadHandle;
}

void csSessionSetServer(CSHandle handle, const char* host, int32_t port) {
  const chiCall<CSSession> session(handle);
  if (!session) return;
  if (chiIsEmpty(host)) {
    session.Fail(CSErrBadArgument);
    return;
  }
  session->host = host;
  session->port = port;
}

const char* csSessionGetServer(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->host.c_str() : nullptr;
}

int32_t csSessionGetPort(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->port : kFailed;
}

int32_t csSessionGetLocalPort(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? chnsessGetLocalPort(session->net) : kFailed;
}

void csSessionSetUserId(CSHandle handle, const char* userId) {
  if (const chiCall<CSSession> session{handle}) session->userId = csosStrdup(userId);
}

void csSessionSetPasswd(CSHandle handle, const char* password) {
  if (const chiCall<CSSession> session{handle}) session->password = csosStrdup(password);
}

CSHandle csSessionGetMyAvatar(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->myAvatar->handle : CSNoHandle;
}

CSHandle csSessionGetCurrentScene(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? chiHandleOf(session->currentScene) : CSNoHandle;
}

const char* csSessionGetHubMessage(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->messageText.c_str() : nullptr;
}

const char* csSessionGetAuthUrl(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->messageText.c_str() : nullptr;
}
