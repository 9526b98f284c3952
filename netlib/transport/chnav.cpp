/*
 * Carries out the API layer's calls about avatars by finding the scene or avatar through WithScene
 * or WithAvatar and running a lambda on it. A request for attributes is answered at once by an
 * event where the scene already holds the answer; otherwise it goes out as a request or waits as a
 * bit in the avatar's requests. The cancelling calls take those bits back, or withdraw the queued
 * request.
 */
#include "netlib/transport/chnav.h"

#include "netlib/transport/chibuild.h"
#include "netlib/transport/chnpost.h"

namespace korvo {
namespace {

// The motion name is asked for together with the position.
uint32_t StateRequestsFor(uint32_t attributes) {
  if (attributes & kAttrMotionName) return kWantedPosition | kWantedMotionName;
  return attributes & kAttrPosition ? kWantedPosition : 0;
}

// What is known is answered at once; an address comes with the attributes that the layer has asked for.
void RequestAttributes(chnsessScene& scene, chnavAvatar& avatar, CSHandle context, uint32_t attributes) {
  uint32_t requests = attributes & kAttrDefinition ? kWantedDefinition : 0;
  if (attributes & kAttrPublicInfo) {
    // An avatar known to have no card gets its event now, with empty public info, and nothing is
    // sent for it.
    if (avatar.hasNoCard) {
      chnavEvtPublicInfo(scene, avatar, {});
    } else {
      requests |= kWantedPublicInfo;
    }
  }
  if (attributes & kAttrIpAddress) {
    if (avatar.address.host != 0) {
      chnavEvtIpAddress(scene, avatar);
    } else {
      // For another avatar this just marks the address as wanted; no request for it leaves from
      // here.
      avatar.requests |= kWantedAddress;
      if (&avatar == &scene.own) requests |= kAskedAddress;  // nothing else asks about ourselves
    }
  }
  // Skipped when events have answered everything: attributes 6, public info and address, send
  // nothing for an avatar without a card whose host is known.
  if (requests != 0) chibuildAvatarRequest(scene, avatar, requests, context);
  if (const uint32_t state = StateRequestsFor(attributes))
    chibuildReqAttributes(scene, avatar, state, context);
}

// Folds all negative results into one code, while a client type, 0 to 255, passes through
// untouched.
int32_t FailureAsUnknownId(int32_t result) { return result < 0 ? kChnUnknownId : result; }

}  // namespace

int32_t chnavSetAvatarHandle(CSHandle session, uint32_t sceneId, uint32_t avatarId, CSHandle handle) {
  return FailureAsUnknownId(WithAvatar(session, sceneId, avatarId, kChnUnknownId,
                                       [&](chnsessScene&, chnavAvatar& avatar) { avatar.handle = handle; }));
}

int32_t chnavGetClientType(CSHandle session, uint32_t sceneId, uint32_t avatarId) {
  return FailureAsUnknownId(WithAvatar(
      session, sceneId, avatarId, kChnUnknownId,
      [](chnsessScene&, chnavAvatar& avatar) { return static_cast<int32_t>(avatar.clientType()); }));
}

int32_t chnavSndPosition(CSHandle session, uint32_t sceneId, float horizon, const chnPose& pose) {
  return WithScene(session, sceneId, kChnNoScene, [&](chnsessScene& scene) {
    // Horizon and pose are stored first because chibuildPosition is given the scene alone.
    scene.horizon = chnavHundredths(horizon);
    scene.own.pose = chnavToWire(pose);
    chibuildPosition(scene);
  });
}

int32_t chnavReqAttributes(CSHandle session, uint32_t sceneId, uint32_t avatarId, CSHandle context,
                           uint32_t attributes) {
  return WithAvatar(session, sceneId, avatarId, kChnUnknownId, [&](chnsessScene& scene, chnavAvatar& avatar) {
    RequestAttributes(scene, avatar, context, attributes);
  });
}

int32_t chnavCancelReqAttributes(CSHandle session, uint32_t sceneId, uint32_t avatarId, uint32_t attributes) {
  // Passes kChnOk where the requesting call passes kChnUnknownId, so cancelling for an avatar that
  // is not there is no failure.
  return WithAvatar(session, sceneId, avatarId, kChnOk, [&](chnsessScene&, chnavAvatar& avatar) {
    if (attributes & kAttrDefinition) avatar.TakeRequest(kWantedDefinition);
    if (attributes & kAttrPublicInfo) avatar.TakeRequest(kWantedPublicInfo);
    // Also drops what this layer asked for itself under kLearnCaller: attribute word, version and
    // address.
    if (attributes & kAttrIpAddress) avatar.TakeRequest(kWantedAddress | kLearnCaller);
    avatar.TakeRequest(StateRequestsFor(attributes));
  });
}

int32_t chnavReqAll(CSHandle session, uint32_t sceneId, CSHandle context) {
  return WithScene(session, sceneId, kChnNoScene, [&](chnsessScene& scene) {
    chibuildRequest(scene.session, kSubAvatarList, PacketWriter().u32(scene.id).view(), context);
  });
}

int32_t chnavCancelReqAll(CSHandle session, uint32_t sceneId) {
  return WithScene(session, sceneId, kChnNoScene, [](chnsessScene& scene) {
    chibuildCancel(scene.session, PKT_REQUEST, [&](chnRequestHead& head) {
      // Matches the scene id that chnavReqAll wrote first into its request, so a list asked for
      // another scene stays queued.
      return head.subType == kSubAvatarList && head.rest.u32() == scene.id;
    });
  });
}

int32_t chnavIgnore(CSHandle session, uint32_t sceneId, uint32_t avatarId) {
  return WithAvatar(session, sceneId, avatarId, kChnUnknownId, [](chnsessScene& scene, chnavAvatar& avatar) {
    // A second call, or one for the own avatar, ends here without an event or a message.
    if (avatar.ignored() || &avatar == &scene.own) return;
    avatar.attributeWord |= kAttributeIgnored;
    // Clearing the flag while reading it reports the avatar as gone just once, and not at all if
    // the API layer never heard of it.
    if (std::exchange(avatar.announced, false)) chnavEvtAvatarGone(scene, avatar);
    chibuildAttributeWord(scene, avatar);
  });
}

}  // namespace korvo
