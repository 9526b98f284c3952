// A session's requests with their answers, and the server's notices.
#include "netlib/api/call.h"
#include "netlib/api/library.h"
#include "netlib/api/routes.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnsess.h"

namespace korvo {
namespace {

void RaiseWithText(CSSession& session, chString text, CSEvtCode code, int32_t value) {
  session.messageText = std::move(text);
  chiRaiseEvent(session, code, value);
  session.messageText.clear();
}

void chiSessionRcvOpen(const chnSessionOpen& answer) {
  CSSession* session = chiLookup<CSSession>(answer.context);
  if (session == nullptr || !session->openRequest.Finish()) return;
  if (answer.error == kChnOk) {
    session->serverSessionId = answer.serverSessionId;
    session->state = CSSessionOpen;
  }
  chiRaiseEvent(*session, CSEvtSessionOpen,
                chiAnswerValue(answer.error, {kRefusedVersion, kRefusedAuth, kRefusedResources,
                                              kRefusedPermission, kRefusedUserLimit}));
}

void EnterScene(CSSession& session, CSScene& scene, const chnSceneOpen& answer) {
  scene.id = answer.sceneId;
  session.myAvatar->id = answer.avatarId;
  session.currentScene = &scene;
  session.state = CSSessionInScene;
  session.sceneNameToOpen.clear();

  const int32_t wanted = chiLib().settings.netReqAvList;
  if (wanted & kAskForAvatarList) csAvatarReqAll(session.handle, 0);
  if ((wanted & kAskForOwnAddress) && session.alive) csAvatarReqIpAddress(session.myAvatar->handle, 0);
}

void chiSessionRcvOpenScene(const chnSceneOpen& answer) {
  CSScene* scene = chiLookup<CSScene>(answer.context);
  if (scene == nullptr || !scene->session->openSceneRequest.Finish()) return;
  if (answer.error == kChnOk) EnterScene(*scene->session, *scene, answer);
  chiRaiseEvent(*scene->session, CSEvtSessionOpenScene,
                chiAnswerValue(answer.error, {kRefusedAuth,
                                              kRefusedScene,
                                              kRefusedResources,
                                              kRefusedPermission,
                                              kRefusedUserLimit,
                                              kRefused207,
                                              kRefusedNickname,
                                              {kChnRefusal16, CSErrSceneRefused209},
                                              {kChnRefusal17, CSErrSceneRefused210}}));
}

bool TakeSceneEntry(CSSession& session, const chnSceneEntry& entry) {
  CSScene* scene = session.scenes.Find(
      [&](const CSScene& known) { return known.id == entry.sceneId && &known != session.currentScene; });
  if (scene == nullptr && session.SceneId() == entry.sceneId) scene = session.currentScene;
  const bool isNew = scene == nullptr;
  if (isNew) scene = chiSceneCreate(session, csosStrdup(entry.name.c_str()));
  if (scene == nullptr) return false;

  scene->id = entry.sceneId;
  scene->avatarCount = static_cast<int32_t>(entry.avatarCount);
  scene->seen = true;
  if (isNew) chiRaiseEvent(*scene, CSEvtSessionNewScene);
  return true;
}

void chiSessionRcvSceneList(const chnSceneListPart& part) {
  CSSession* session =
      chiSessionTakeListPart(part, &CSSession::sceneListRequest, CSEvtSessionSceneList, TakeSceneEntry);
  if (session == nullptr) return;
  for (CSScene& scene : session->scenes) {
    if (session->sceneListRequest.Pending()) break;  // a handler has asked again, which cleared the marks
    if (!scene.seen && &scene != session->currentScene) chiSceneDelete(scene, chiDeleter::kLibrary);
  }
  chiRaiseEvent(*session, CSEvtSessionSceneList);
}

void chiSessionRcvAuthUrl(const chnAuthUrl& answer) {
  CSSession* session = chiSessionOfNet(answer.session);
  if (session == nullptr || !session->authUrlRequest.Finish()) return;
  RaiseWithText(
      *session, answer.error == kChnOk ? answer.url : "", CSEvtSessionAuthUrl,
      chiAnswerValue(answer.error, {kRefusedVersion, kRefusedScene, kRefusedResources, kRefusedUserLimit}));
}

void chiSessionRcvLost(const chnSessionLost& notice) {
  CSSession* session = chiSessionOfNet(notice.session);
  if (session == nullptr) return;
  session->serverLost = true;
  // A login that the server turned away has its answer in the loss.
  session->openRequest.Finish();
  for (CSGrp& group : session->groups) chiGrpForgetOthers(group, session->myAvatar->handle);
  chiRaiseEvent(*session, CSEvtSessionLostServer,
                chiAnswerValue(notice.error, {{kChnUnknownId, CSErrServerGaveUp},
                                              {kChnBadFrameLength, CSErrConnectionBadFrame},
                                              {kChnConnectionLost, CSErrConnectionLost}}));
}

void chiSessionRcvHubMessage(const chnHubMessage& message) {
  CSSession* session = chiSessionOfNet(message.session);
  if (session == nullptr) return;
  if (message.kind == NRP_KTESTANDALONE) session->serverLost = true;
  RaiseWithText(*session, csosNormalizeLines(message.text), CSEvtSessionHubMessage, message.kind);
}

constexpr chiRoute kRoutes[] = {
    {CHNEVT_SESSION_OPEN, chiPayloadTo<chiSessionRcvOpen>},
    {CHNEVT_SCENE_OPEN, chiPayloadTo<chiSessionRcvOpenScene>},
    {CHNEVT_SCENE_LIST, chiPayloadTo<chiSessionRcvSceneList>},
    {CHNEVT_HUB_MESSAGE, chiPayloadTo<chiSessionRcvHubMessage>},
    {CHNEVT_AUTH_URL, chiPayloadTo<chiSessionRcvAuthUrl>},
    {CHNEVT_SESSION_LOST, chiPayloadTo<chiSessionRcvLost>},
};

CSScene* chiSceneFindByName(const CSSession& session, const chString& name) {
  return session.scenes.Find([&](const CSScene& known) {
    return &known != session.currentScene && (known.url == name || known.name == name);
  });
}

int32_t SendOpenScene(const CSSession& session, const CSScene& scene, const chString& name, bool visible) {
  const CSAvatar& me = *session.myAvatar;
  return chnsessOpenScene(session.net, scene.handle, visible, name, me.nickname,
                          chStringWithNul(me.definition), me.publicInfo);
}

}  // namespace

std::span<const chiRoute> chiSessionRoutes() { return kRoutes; }

}  // namespace korvo

using namespace korvo;

int32_t csSessionGetPendingRequests(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return kFailed;
  return session->openRequest.Mark(CSSessionPendingOpen) |
         session->openSceneRequest.Mark(CSSessionPendingOpenScene) |
         session->sceneListRequest.Mark(CSSessionPendingSceneList) |
         session->groupListRequest.Mark(CSSessionPendingGrpList) |
         session->avatarListRequest.Mark(CSSessionPendingAvatarList) |
         session->authUrlRequest.Mark(CSSessionPendingAuthUrl);
}

int32_t csSessionReqOpen(CSHandle handle, int32_t force) {
  const chiCall<CSSession> call(handle);
  if (!call) return kFailed;
  CSSession& session = *call;
  if (session.state != CSSessionClosed) return call.Fail(CSErrWrongState);
  if (session.host.empty() || session.port <= 0) return call.Fail(CSErrBadArgument);
  return session.openRequest.Send(session, force != 0,
                                  [&] {
                                    return chnsessOpen(session.net, handle, session.host, session.port,
                                                       session.userId, session.password);
                                  },
                                  {.answer = CSEvtSessionOpen, .slow = true, .cancelOnWire = [&session] {
                                     chnsessDisconnect(session.net);
                                   }});
}

int32_t csSessionReqOpenScene(CSHandle handle, int32_t visible, int32_t force) {
  const chiCall<CSSession> call(chiSessionHandleOfScene(handle));
  if (!call) return kFailed;
  CSSession& session = *call;
  if (session.state != CSSessionOpen) return call.Fail(CSErrWrongState);
  if (visible != 0 && visible != 1) return call.Fail(CSErrBadArgument);

  CSScene* scene = chiLookup<CSScene>(handle);
  if (scene != nullptr && (scene->id == 0 || !scene->seen)) {
    chiReportBadHandle(handle, __func__);
    return kFailed;
  }
  const chString name = scene != nullptr ? scene->name : session.sceneNameToOpen;
  if (name.empty() || session.myAvatar->nickname.empty()) return call.Fail(CSErrBadArgument);
  if (scene == nullptr) scene = chiSceneFindByName(session, name);
  if (scene == nullptr) scene = chiSceneCreate(session, name);
  if (scene == nullptr) return kFailed;

  chiRequest& request = session.openSceneRequest;
  if (!request.MakeWay(session, force != 0) || session.serverLost) return kFailed;
  if (call.Sent(SendOpenScene(session, *scene, name, visible == 1)) == kFailed) return kFailed;
  request.Await(session, {.answer = CSEvtSessionOpenScene, .slow = true, .cancelOnWire = [&session] {
                            chnsessCancelOpenScene(session.net);
                          }});
  session.myAvatarVisible = visible == 1;
  return 0;
}

int32_t csSessionReqSceneList(CSHandle handle, int32_t force) {
  const chiCall<CSSession> call(handle);
  if (!call) return kFailed;
  CSSession& session = *call;
  if (session.state == CSSessionClosed) return call.Fail(CSErrWrongState);
  const int32_t result = session.sceneListRequest.Send(
      session, force != 0, [&] { return chnsessReqSceneList(session.net, handle); },
      {.answer = CSEvtSessionSceneList, .cancelOnWire = [&session] { chnsessCancelSceneList(session.net); }});
  if (result == kFailed) return kFailed;
  for (CSScene& scene : session.scenes) {
    if (&scene != session.currentScene) scene.seen = false;
  }
  return 0;
}

int32_t csSessionGetSceneListInfo(CSHandle handle, uint32_t* first, uint32_t* second, uint32_t* third) {
  const chiCall<CSSession> session(handle);
  if (!session) return kFailed;
  if (session->state == CSSessionClosed) return session.Fail(CSErrWrongState);
  return chnsessGetSceneListInfo(session->net, first, second, third);
}

int32_t csSessionReqAuthUrl(CSHandle handle, int32_t force) {
  const chiCall<CSSession> call(handle);
  if (!call) return kFailed;
  CSSession& session = *call;
  if (session.state != CSSessionOpen) return call.Fail(CSErrWrongState);
  const chString& name =
      session.currentScene != nullptr ? session.currentScene->name : session.sceneNameToOpen;
  if (name.empty()) return call.Fail(CSErrBadArgument);
  return session.authUrlRequest.Send(
      session, force != 0, [&] { return chnsessReqAuthUrl(session.net, name); },
      {.answer = CSEvtSessionAuthUrl, .slow = true, .cancelOnWire = [&session] {
         chnsessCancelAuthUrl(session.net);
       }});
}
