// The avatar back-end: what the API layer asks of the avatars in a scene.
//
// Unless said otherwise a call returns 0, kChnBadSession, kChnNoScene, kChnUnknownId (no such avatar) or
// kChnFailure (nothing could be sent).
#pragma once

#include <cstdint>

#include "netlib/transport/chnerr.h"
#include "netlib/transport/chnpayload.h"

namespace korvo {

// The attributes that chnavReqAttributes asks for. Each is answered by its own event.
constexpr uint32_t kAttrDefinition = 1;   // CHNEVT_DEFINITION
constexpr uint32_t kAttrPublicInfo = 2;   // CHNEVT_PUBLIC_INFO
constexpr uint32_t kAttrIpAddress = 4;    // CHNEVT_IP_ADDRESS
constexpr uint32_t kAttrPosition = 8;     // CHNEVT_POSITION
constexpr uint32_t kAttrMotionName = 16;  // CHNEVT_MOTION

/** Stores the handle that the avatar's events carry from now on. Every failure is kChnUnknownId. */
int32_t chnavSetAvatarHandle(CSHandle session, uint32_t sceneId, uint32_t avatarId, CSHandle handle);

/** The avatar's client type, 0 while it is not known. Every failure is kChnUnknownId. */
int32_t chnavGetClientType(CSHandle session, uint32_t sceneId, uint32_t avatarId);

/** Sends the own position and horizon radius, and keeps resending them as a keep-alive. */
int32_t chnavSndPosition(CSHandle session, uint32_t sceneId, float horizon, const chnPose& pose);

int32_t chnavReqAttributes(CSHandle session, uint32_t sceneId, uint32_t avatarId, CSHandle context,
                           uint32_t attributes);
int32_t chnavCancelReqAttributes(CSHandle session, uint32_t sceneId, uint32_t avatarId, uint32_t attributes);

/** Asks for the scene's avatars; answered by one CHNEVT_AVATAR_LIST for each part of the list. */
int32_t chnavReqAll(CSHandle session, uint32_t sceneId, CSHandle context);
int32_t chnavCancelReqAll(CSHandle session, uint32_t sceneId);

/** Reports the avatar as gone, silences it for the rest of the scene, and tells the server. */
int32_t chnavIgnore(CSHandle session, uint32_t sceneId, uint32_t avatarId);

}  // namespace korvo
