/*
 * Turns session, scene and avatar state into event payloads and queues them on the session. Each
 * function copies what it needs at the time of the call, texts included, so packets and avatars
 * may go away before the event is handled. Besides queuing, a few change state: ending or opening
 * a session moves its phase, and announcing an avatar marks it and releases the memberships held
 * for it.
 */
#include "netlib/transport/chnpost.h"

namespace korvo {
namespace {

// Filled by position: the two handles share a type, as do the two ids, so a swapped pair would
// still compile.
chnAvatarRef RefTo(const chnsessScene& scene, const chnavAvatar& avatar) {
  return {scene.session.handle, avatar.handle, scene.id, avatar.id};
}

// The error is 0 here; chnavEvtPosition overwrites it.
chnAvatarPose PoseOf(const chnsessScene& scene, const chnavAvatar& avatar) {
  return {RefTo(scene, avatar), 0, chnavFromWire(avatar.pose)};
}

}  // namespace

void chnsessEnd(chnsessSession& session, int32_t error, chTick now) {
  // The phase changes before anything else, so a further call, even one made during the steps
  // below, finds kEnded and returns.
  const chnSessionPhase was = std::exchange(session.phase, chnSessionPhase::kEnded);
  if (was == chnSessionPhase::kEnded) return;
  // An open session reports its loss whatever the error. One still logging in does so for
  // kChnUnknownId alone; with any other error it ends without an event.
  const bool turnedAway = was == chnSessionPhase::kLoggingIn && error == kChnUnknownId;
  if (was == chnSessionPhase::kOpen || turnedAway) {
    chnsessAddEvent(session, CHNEVT_SESSION_LOST, chnSessionLost{error, session.handle});
  }
  // After the loss, which tells the host why our own chat among them reached nobody, and while the scenes
  // that they were said in still stand.
  if (was == chnSessionPhase::kOpen) chnsessGiveUpEnvelopes(session, now);
  // Reached on every first end, also the ones that report nothing.
  chnsessDropConnection(session);
}

// A failure leaves the phase as it was, so a later chnsessEnd does not treat the session as open.
// The server's id is read from the session, so it must be stored before this call.
void chnsessEvtSessionOpen(chnsessSession& session, CSHandle context, int32_t error) {
  if (error == 0) session.phase = chnSessionPhase::kOpen;
  chnsessAddEvent(session, CHNEVT_SESSION_OPEN, chnSessionOpen{error, context, session.serverSessionId});
}

void chnsessEvtAuthUrl(chnsessSession& session, std::string_view request, std::string_view url,
                       int32_t error) {
  // The asked text is read back out of the request. If that is cut short, say a length byte of 3
  // with two bytes after it, the reader gives an empty text and the event is still posted.
  const std::string_view asked = PacketReader(request).skip(kRequestHead).text();
  chnsessAddEvent(session, CHNEVT_AUTH_URL,
                  chnAuthUrl{error, session.handle, std::string(asked), std::string(url)});
}

// The own avatar's id is read from the scene, so it must be set before a success is posted.
void chnsessEvtSceneOpen(const chnsessScene& scene, CSHandle context, int32_t error) {
  chnsessAddEvent(scene.session, CHNEVT_SCENE_OPEN, chnSceneOpen{error, context, scene.id, scene.own.id});
}

void chnsessEvtMotionName(const chnsessScene& scene, CSHandle context, std::string_view name, int32_t error) {
  chnsessAddEvent(scene.session, CHNEVT_MOTION_NAME,
                  chnSceneText{error, scene.session.handle, context, scene.id, std::string(name)});
}

void chnavEvtAvatarNew(const chnsessScene& scene, chnavAvatar& avatar, uint32_t sceneAvatarCount) {
  avatar.announced = true;
  chnsessAddEvent(scene.session, CHNEVT_AVATAR_NEW,
                  chnAvatarNew{RefTo(scene, avatar), avatar.address.host, sceneAvatarCount, avatar.nickname});
  // Comes after the announcement, so that the host knows the avatar before it hears of its groups.
  chnavEvtHeldMemberships(scene, avatar);
}

void chnavEvtHeldMemberships(const chnsessScene& scene, chnavAvatar& avatar) {
  // The list is emptied as it is taken, so each membership is reported once and a second call
  // posts nothing.
  for (const chnavAvatar::Membership& held : std::exchange(avatar.heldMemberships, {})) {
    chnsessAddEvent(scene.session, CHNEVT_GROUP_MEMBERS,
                    chnGroupMember{scene.session.handle, held.groupId, avatar.id, held.thirdWord, true});
  }
}

// The reference is built from the avatar itself, so post this before erasing it.
void chnavEvtAvatarGone(const chnsessScene& scene, const chnavAvatar& avatar, uint32_t sceneAvatarCount) {
  chnsessAddEvent(scene.session, CHNEVT_AVATAR_GONE, chnAvatarGone{RefTo(scene, avatar), sceneAvatarCount});
}

void chnavEvtAvatarUpdate(const chnsessScene& scene, const chnavAvatar& avatar) {
  chnsessAddEvent(scene.session, CHNEVT_AVATAR_UPDATE, PoseOf(scene, avatar));
}

// Carries the same payload as an update; the event id alone tells them apart.
void chnavEvtAvatarMoved(const chnsessScene& scene, const chnavAvatar& avatar) {
  chnsessAddEvent(scene.session, CHNEVT_AVATAR_MOVED, PoseOf(scene, avatar));
}

void chnavEvtPosition(const chnsessScene& scene, const chnavAvatar& avatar, CSHandle context, int32_t error) {
  chnAvatarPose position = PoseOf(scene, avatar);
  // The request's context takes the place of the avatar's handle, so the host matches this answer
  // by request.
  position.avatar.handle = context;
  position.error = error;
  chnsessAddEvent(scene.session, CHNEVT_POSITION, position);
}

// The name goes out as given, without the NUL that a definition gets.
void chnavEvtMotion(const chnsessScene& scene, const chnavAvatar& avatar, std::string_view name,
                    int32_t error) {
  chnsessAddEvent(scene.session, CHNEVT_MOTION,
                  chnAvatarBytes{RefTo(scene, avatar), error, std::string(name)});
}

// A definition "ab" is posted as three bytes, the last a NUL; an empty one stays empty.
void chnavEvtDefinition(const chnsessScene& scene, const chnavAvatar& avatar, std::string_view definition,
                        int32_t error) {
  chnsessAddEvent(scene.session, CHNEVT_DEFINITION,
                  chnAvatarBytes{RefTo(scene, avatar), error, chnpackTerminated(definition)});
}

// The card is binary, so it gets no NUL; it is taken by value and moved on to spare a copy.
void chnavEvtPublicInfo(const chnsessScene& scene, const chnavAvatar& avatar, std::string binaryCard,
                        int32_t error) {
  chnsessAddEvent(scene.session, CHNEVT_PUBLIC_INFO,
                  chnAvatarBytes{RefTo(scene, avatar), error, std::move(binaryCard)});
}

void chnavEvtIpAddress(const chnsessScene& scene, const chnavAvatar& avatar, int32_t error) {
  chnsessAddEvent(scene.session, CHNEVT_IP_ADDRESS,
                  chnAvatarAddress{RefTo(scene, avatar), error, avatar.address.host});
}

// Only the host part of the caller's address is passed on, not the port.
void chnchatEvtRing(chnsessSession& session, uint32_t callerId, uint16_t parameter, uint32_t remoteCallId,
                    uint32_t sceneId, os::Address from) {
  chnsessAddEvent(session, CHNEVT_PEER_RING,
                  chnPeerRing{session.handle, callerId, parameter, remoteCallId, sceneId, from.host});
}

void chnchatEvtCallReply(chnsessSession& session, uint32_t senderId, uint32_t remoteCallId,
                         uint32_t ownCallId, uint16_t answer) {
  chnsessAddEvent(session, CHNEVT_PEER_CALL_REPLY,
                  chnPeerCallReply{session.handle, senderId, remoteCallId, ownCallId, answer});
}

void chnchatEvtHangup(chnsessSession& session, uint32_t senderId, uint32_t remoteCallId) {
  chnsessAddEvent(session, CHNEVT_PEER_HANGUP, chnPeerHangup{session.handle, senderId, remoteCallId});
}

// `echo` is derived, not passed: with an own id of 7, data from sender 7 are marked as our own.
// `undelivered` is independent of it and comes from the caller. Text gets its closing NUL here,
// other kinds stay as received.
void chnchatEvtData(const chnsessScene& scene, uint32_t senderId, uint32_t ownCallId, uint8_t kind,
                    std::string_view bytes, bool undelivered) {
  chnsessAddEvent(scene.session, CHNEVT_PEER_DATA,
                  chnPeerData{scene.session.handle, senderId, ownCallId, senderId == scene.own.id,
                              undelivered, kind, chnpackData(kind, bytes)});
}

}  // namespace korvo
