#pragma once

#include "netlib/api/request.h"
#include "netlib/transport/chstring.h"

namespace korvo {

/** A world that the server serves. */
struct CSScene : CSObjectHeader {
  static constexpr CSHandleType kType = CSHandleType::kScene;

  uint32_t id = 0;  // until the server names it
  chString name;
  chString motionName;
  chString url;
  int32_t avatarCount = 0;
  bool seen = true;  // in the latest scene list
  chiRequest motionNameRequest;
  chiRequest urlRequest;
};

/** Null, with the error reported on the session, when there is no room. */
CSScene* chiSceneCreate(CSSession& session, chString name);
void chiSceneDelete(CSScene& scene, chiDeleter deleter);
void chiSceneCancelRequests(CSScene& scene);

/** For functions that take a scene or a session: a live scene gives its session, any other handle itself. */
CSHandle chiSessionHandleOfScene(CSHandle sceneOrSession);

}  // namespace korvo
