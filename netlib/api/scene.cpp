/*
 * Keeps what is known of a session's scenes and answers the host's getters from stored fields,
 * without asking the network. The URL and the motion name also have requests: a csSceneReq call
 * sends through the scene's chiRequest, and the answer comes back by way of the route table. There
 * Finish decides whether the answer still counts before the field changes and the event is raised.
 */
#include "netlib/api/scene.h"

#include "netlib/api/call.h"
#include "netlib/api/routes.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnsess.h"

namespace korvo {
namespace {

CSErrorCode AnswerValue(const chnSceneText& answer) {
  return chiAnswerValue(answer.error, {kRefusedAuth, kRefusedScene, kRefusedResources, kRefusedPermission,
                                       kRefusedUserLimit, kRefused207, kRefusedNickname});
}

void chiSceneRcvMotionName(const chnSceneText& answer) {
  // The request carries the scene's handle, which returns as the context, so an answer for a
  // deleted scene finds nothing. Finish turns away an answer that comes after a cancel or a
  // time-out.
  CSScene* scene = chiLookup<CSScene>(answer.context);
  if (scene == nullptr || !scene->motionNameRequest.Finish()) return;
  if (answer.error == kChnOk) scene->motionName = csosStrdup(answer.text.c_str());
  chiRaiseEvent(*scene, CSEvtSceneSetMotionName, AnswerValue(answer));
}

void chiSceneRcvUrl(const chnSceneText& answer) {
  CSScene* scene = chiLookup<CSScene>(answer.context);
  if (scene == nullptr || !scene->urlRequest.Finish()) return;
  if (answer.error == kChnOk) {
    scene->url = csosStrdup(answer.text.c_str());
    // Copies of one world share a URL, and differ in what follows the blank in their names.
    const size_t blank = scene->name.find(' ');
    // For a scene named "Plaza 3" the blank is at 5, so " 3" is added to the URL. An empty URL
    // stays empty, and a name without a blank adds nothing.
    if (!scene->url.empty() && blank != chString::npos) scene->url += scene->name.substr(blank);
  }
  chiRaiseEvent(*scene, CSEvtSceneUrl, AnswerValue(answer));
}

constexpr chiRoute kRoutes[] = {
    {CHNEVT_MOTION_NAME, chiPayloadTo<chiSceneRcvMotionName>},
    {CHNEVT_SCENE_URL, chiPayloadTo<chiSceneRcvUrl>},
};

}  // namespace

std::span<const chiRoute> chiSceneRoutes() { return kRoutes; }

CSScene* chiSceneCreate(CSSession& session, chString name) {
  CSScene* scene = session.scenes.Create(&session);
  if (scene != nullptr) {
    scene->name = std::move(name);
  } else {
    // The caller gets null in this case and has to check for it.
    chiReportError(session, __func__, CSErrNoMemory);
  }
  return scene;
}

void chiSceneCancelRequests(CSScene& scene) {
  scene.motionNameRequest.Cancel();
  scene.urlRequest.Cancel();
}

void chiSceneDelete(CSScene& scene, chiDeleter deleter) {
  // Done before the event, so that no answer or time-out of these requests reaches the host while
  // its pre-delete handler runs.
  chiSceneCancelRequests(scene);
  chiAnnounceDelete(scene, deleter, CSEvtSessionPreDeleteScene);
  // A handler that pumps may have entered this very scene.
  if (&scene != scene.session->currentScene) scene.session->scenes.Destroy(scene);
}

CSHandle chiSessionHandleOfScene(CSHandle sceneOrSession) {
  const chiLock lock;
  const CSScene* scene = chiLookup<CSScene>(sceneOrSession);
  // A handle that is not a scene's comes back unchanged, and the caller's own session lookup
  // judges it. The result is a handle and not a pointer, as this function's hold on the lock ends
  // here.
  return scene != nullptr ? scene->session->handle : sceneOrSession;
}

}  // namespace korvo

using namespace korvo;

uint16_t csSessionGetSceneCount(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->scenes.Count() : kBadCount;
}

void csSessionResetSceneIter(CSHandle handle) {
  if (const chiCall<CSSession> session{handle}) session->scenes.ResetIter();
}

CSHandle csSessionGetNextScene(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return CSNoHandle;
  // Leaves out the scene the session is in. The test runs anew at each step, so it follows a
  // change of scene during the iteration.
  return session->scenes.GetNext([&](const CSScene& scene) { return &scene != session->currentScene; });
}

void csSceneSetName(CSHandle handle, const char* name) {
  const chiCall<CSSession> session(chiSessionHandleOfScene(handle));
  if (!session) return;
  if (chiIsEmpty(name)) {
    session.Fail(CSErrBadArgument);
  } else {
    // Stored on the session for a scene still to be opened. Even when a scene's handle is given,
    // that scene keeps its name.
    session->sceneNameToOpen = name;
  }
}

const char* csSceneGetName(CSHandle handle) {
  const chiCall<CSScene> scene(handle);
  return scene ? scene->name.c_str() : nullptr;
}

const char* csSceneGetUrl(CSHandle handle) {
  const chiCall<CSScene> scene(handle);
  return scene ? scene->url.c_str() : nullptr;
}

const char* csSceneGetMotionName(CSHandle handle) {
  const chiCall<CSScene> scene(handle);
  return scene ? scene->motionName.c_str() : nullptr;
}

void csSceneSetMotionName(CSHandle handle, const char* name) {
  if (const chiCall<CSScene> scene{handle}) scene->motionName = csosStrdup(name);
}

int32_t csSceneGetAvatarCount(CSHandle handle) {
  const chiCall<CSScene> scene(handle);
  return scene ? scene->avatarCount : kFailed;
}

uint32_t csSceneGetId(CSHandle handle) {
  const chiCall<CSScene> scene(handle);
  return scene ? scene->id : 0;
}

int32_t csSceneGetPendingRequests(CSHandle handle) {
  const chiCall<CSScene> scene(handle);
  if (!scene) return kFailed;
  // Each request gives its bit or 0, so the sum of both marks shows what is still open, and 0
  // means nothing is.
  return scene->motionNameRequest.Mark(CSScenePendingMotionName) | scene->urlRequest.Mark(CSScenePendingUrl);
}

int32_t csSceneReqSetMotionName(CSHandle handle, int32_t force) {
  const chiCall<CSScene> call(handle);
  if (!call) return kFailed;
  CSScene& scene = *call;
  const CSHandle net = scene.session->net;
  // The motion name can be changed just for the scene the session is in, while csSceneReqUrl takes
  // other scenes of the session too.
  if (&scene != scene.session->currentScene) return call.Fail(CSErrBadHandle);
  if (scene.session->state != CSSessionInScene) return call.Fail(CSErrWrongState);
  // Send runs the first lambda before it returns, so that one may capture by reference. The cancel
  // is kept in the plan until later and therefore copies the net handle and the scene id. Without
  // a timedOut of its own, a time-out raises CSEvtSceneSetMotionName with CSErrTimedOut.
  return scene.motionNameRequest.Send(
      scene, force != 0, [&] { return chnsessReqSetMotionName(net, scene.id, handle, scene.motionName); },
      {.answer = CSEvtSceneSetMotionName, .slow = true, .cancelOnWire = [net, id = scene.id] {
         chnsessCancelSetMotionName(net, id);
       }});
}

int32_t csSceneReqUrl(CSHandle handle, int32_t force) {
  const chiCall<CSScene> call(handle);
  if (!call) return kFailed;
  CSScene& scene = *call;
  const CSHandle net = scene.session->net;
  if (scene.session->state != CSSessionInScene) return call.Fail(CSErrWrongState);
  // Without force, a request that is still open makes this fail with CSErrPending. With it, the
  // old one is cancelled on the wire before the new one goes out. Once the server is lost nothing
  // is sent, and the request ends by its time-out.
  return scene.urlRequest.Send(scene, force != 0, [&] { return chnsessReqSceneUrl(net, scene.id, handle); },
                               {.answer = CSEvtSceneUrl, .slow = true, .cancelOnWire = [net, id = scene.id] {
                                  chnsessCancelSceneUrl(net, id);
                                }});
}
