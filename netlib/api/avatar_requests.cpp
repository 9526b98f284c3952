// What the host asks the server about avatars, and what the server tells of them.
#include "netlib/api/call.h"
#include "netlib/api/routes.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnav.h"

namespace korvo {
namespace {

// Ties an attribute's bit to the event that answers it and to the error which that event carries
// when the server finds nothing.
struct Attribute {
  CSAvatarAttribute bit;
  CSEvtCode answer;
  CSErrorCode notFound;
};

constexpr Attribute kDefinition{CSAvatarDefinition, CSEvtAvatarDefinition, CSErrNoSuchAvatar};
constexpr Attribute kPublicInfo{CSAvatarPublicInfo, CSEvtAvatarPublicInfo, CSErrNoSuchAvatar};
constexpr Attribute kIpAddress{CSAvatarIpAddress, CSEvtAvatarIpAddress, CSErrNoSuchAvatar};
// Here a not-found answer gives CSErrNotReceived, the same error that csAvatarGetPosition reports
// for a missing pose.
constexpr Attribute kPosition{CSAvatarPosition, CSEvtAvatarPosition, CSErrNotReceived};
constexpr Attribute kMotionName{CSAvatarMotionName, CSEvtAvatarMotionName, CSErrNoSuchAvatar};
constexpr Attribute kAttributes[] = {kDefinition, kPublicInfo, kIpAddress, kPosition, kMotionName};
// Five attributes give (1 << 5) - 1 = 31, so their bits must be the five lowest. A further
// attribute needs a larger kAttributeCount, which also sizes the request array, and a row in
// kAttributes.
constexpr int32_t kAllAttributes = (1 << CSAvatar::kAttributeCount) - 1;

// Collects the bits of the requests still under way: with 1 and 8 pending, the result is 9.
int32_t PendingAttributes(CSAvatar& avatar) {
  int32_t bits = 0;
  for (const Attribute& attribute : kAttributes) bits |= avatar.RequestFor(attribute.bit).Mark(attribute.bit);
  return bits;
}

void AwaitAttribute(CSAvatar& avatar, const Attribute& attribute) {
  // The avatar is held by reference, so its requests must be cancelled while it and its session
  // are alive; chiAvatarDelete does so before it destroys the object.
  const auto cancelOnWire = [&avatar, bit = attribute.bit] {
    chnavCancelReqAttributes(avatar.session->net, avatar.session->SceneId(), avatar.id, bit);
  };
  avatar.RequestFor(attribute.bit).Await(avatar, {.answer = attribute.answer, .cancelOnWire = cancelOnWire});
}

template <class Answer, class Store>
void TakeAnswer(const Attribute& attribute, const Answer& answer, Store store) {
  CSAvatar* avatar = chiAvatarFind(answer.avatar);
  // An answer whose request is no longer pending, because it was cancelled or already answered, is
  // dropped without a store or an event.
  if (avatar == nullptr || !avatar->RequestFor(attribute.bit).Finish()) return;
  // Stored before the event is raised, so that a handler can read the new value at once. After an
  // error the old value stays, and the event carries the error.
  if (answer.error == kChnOk) store(*avatar);
  chiRaiseEvent(*avatar, attribute.answer,
                chiAnswerValue(answer.error, {{kChnRefusedNotFound, attribute.notFound}}));
}

void chiAvatarRcvDefinition(const chnAvatarBytes& answer) {
  TakeAnswer(kDefinition, answer,
             [&](CSAvatar& avatar) { avatar.definition = csosStrdup(answer.bytes.c_str()); });
}

void chiAvatarRcvPublicInfo(const chnAvatarBytes& answer) {
  // The card is binary and is taken whole, zero bytes included, while definitions and motion names
  // go through c_str() and end at the first zero byte.
  TakeAnswer(kPublicInfo, answer, [&](CSAvatar& avatar) { avatar.publicInfo = answer.bytes; });
}

void chiAvatarRcvIpAddress(const chnAvatarAddress& answer) {
  TakeAnswer(kIpAddress, answer, [&](CSAvatar& avatar) { avatar.LearnAddress(answer.address); });
}

void chiAvatarRcvPosition(const chnAvatarPose& answer) {
  TakeAnswer(kPosition, answer, [&](CSAvatar& avatar) { avatar.pose = answer.pose; });
}

void chiAvatarRcvMotionName(const chnAvatarBytes& answer) {
  TakeAnswer(kMotionName, answer,
             [&](CSAvatar& avatar) { avatar.motionName = csosStrdup(answer.bytes.c_str()); });
}

// Keeps news about other people from moving or deleting the own avatar, which chiAvatarFind would
// also return.
CSAvatar* FindOtherAvatar(const chnAvatarRef& ref) {
  CSAvatar* avatar = chiAvatarFind(ref);
  return avatar != nullptr && avatar != avatar->session->myAvatar ? avatar : nullptr;
}

// The server gives 0 where it does not tell.
void LearnAvatarCount(CSSession& session, uint32_t count) {
  // Needs a current scene. Callers come here only once TakesSceneNews has said yes.
  if (count != 0) session.currentScene->avatarCount = static_cast<int32_t>(count);
}

void chiAvatarRcvNew(const chnAvatarNew& news) {
  CSSession* session = chiSessionOfNet(news.avatar.session);
  // Repeated news of a known avatar changes nothing: no second event, and no new count.
  if (session == nullptr || !session->TakesSceneNews() || chiAvatarFind(news.avatar) != nullptr) return;
  LearnAvatarCount(*session, news.sceneAvatarCount);
  if (CSAvatar* avatar = chiAvatarCreate(*session, news.avatar.avatarId, news.nickname.c_str())) {
    // Learned before the event, so that a handler for the new avatar can already ask for the
    // address.
    avatar->LearnAddress(news.address);
    chiRaiseEvent(*avatar, CSEvtAvatarNew);
  }
}

void chiAvatarRcvGone(const chnAvatarGone& news) {
  if (CSAvatar* avatar = FindOtherAvatar(news.avatar)) {
    // Comes before the deletion, which destroys the avatar that leads to the session, and lets the
    // handlers of that deletion see the new count.
    LearnAvatarCount(*avatar->session, news.sceneAvatarCount);
    chiAvatarDelete(*avatar, /*announceSuccessor=*/true);
  } else if (CSSession* session = chiSessionOfNet(news.avatar.session)) {
    // With no avatar to delete, deferred news for this id may still be waiting and must not
    // outlive its departure.
    session->deferred.DropFrom(news.avatar.avatarId);
  }
}

void chiAvatarRcvUpdate(const chnAvatarPose& news) {
  if (CSAvatar* avatar = FindOtherAvatar(news.avatar)) avatar->session->horizon.Update(*avatar, news.pose);
}

void chiAvatarRcvMoved(const chnAvatarPose& news) {
  if (CSAvatar* avatar = FindOtherAvatar(news.avatar)) avatar->session->horizon.Move(*avatar, news.pose);
}

bool TakeAvatarEntry(CSSession& session, const chnAvatarEntry& entry) {
  if (CSAvatar* known = chiAvatarFind(session, entry.avatarId)) {
    // The mark saves the avatar from the sweep in chiAvatarRcvList. One created below has it from
    // the start, by its default value.
    known->seen = true;
    return true;
  }
  // One who has left since the part arrived must not cost us the rest of the list.
  if (chnavGetClientType(session.net, session.SceneId(), entry.avatarId) == kChnUnknownId) return true;
  CSAvatar* avatar = chiAvatarCreate(session, entry.avatarId, entry.nickname.c_str());
  if (avatar != nullptr) chiRaiseEvent(*avatar, CSEvtAvatarNew);
  return avatar != nullptr;
}

void chiAvatarRcvList(const chnAvatarListPart& part) {
  CSSession* session = chiLookup<CSSession>(part.context);
  if (session == nullptr || !session->TakesSceneNews() || !session->avatarListRequest.Pending()) return;
  if (part.error != kChnOk) {
    // Finished before the event is raised, so that a handler may ask for the list again at once.
    session->avatarListRequest.Finish();
    chiRaiseEvent(*session, CSEvtAvatarAll, CSErrRefused);
    return;
  }
  LearnAvatarCount(*session, part.total);
  const auto take = [session](const chnAvatarEntry& entry) { return TakeAvatarEntry(*session, entry); };
  // Nobody is deleted until the list is complete, for an avatar not yet seen may be named in a
  // later part. If A and B were known and the whole list names A and C, C is created along the way
  // and B goes in the sweep.
  if (!session->avatarListRequest.TakeListPart(part.entries, part.skipped, part.total, take)) return;
  for (CSAvatar& avatar : session->avatars) {
    if (session->avatarListRequest.Pending()) break;  // a handler has asked again, which cleared the marks
    if (!avatar.seen) chiAvatarDelete(avatar, /*announceSuccessor=*/true);
  }
  // Also raised when the sweep broke off, as it answers the request that has just ended, not the
  // new one.
  chiRaiseEvent(*session, CSEvtAvatarAll);
}

// The handlers are local to this namespace, so a row here is what makes one reachable: without it
// the network event would go unheard.
constexpr chiRoute kRoutes[] = {
    {CHNEVT_PUBLIC_INFO, chiPayloadTo<chiAvatarRcvPublicInfo>},
    {CHNEVT_DEFINITION, chiPayloadTo<chiAvatarRcvDefinition>},
    {CHNEVT_IP_ADDRESS, chiPayloadTo<chiAvatarRcvIpAddress>},
    {CHNEVT_AVATAR_NEW, chiPayloadTo<chiAvatarRcvNew>},
    {CHNEVT_AVATAR_GONE, chiPayloadTo<chiAvatarRcvGone>},
    {CHNEVT_AVATAR_UPDATE, chiPayloadTo<chiAvatarRcvUpdate>},
    {CHNEVT_AVATAR_MOVED, chiPayloadTo<chiAvatarRcvMoved>},
    {CHNEVT_AVATAR_LIST, chiPayloadTo<chiAvatarRcvList>},
    {CHNEVT_MOTION, chiPayloadTo<chiAvatarRcvMotionName>},
    {CHNEVT_POSITION, chiPayloadTo<chiAvatarRcvPosition>},
};

}  // namespace

std::span<const chiRoute> chiAvatarRoutes() { return kRoutes; }

}  // namespace korvo

using namespace korvo;

int32_t csAvatarReqAll(CSHandle handle, int32_t force) {
  const chiCall<CSSession> call(handle);
  if (!call || call->currentScene == nullptr) return kFailed;
  CSSession& session = *call;
  if (session.state != CSSessionInScene) return call.Fail(CSErrWrongState);
  const int32_t result = session.avatarListRequest.Send(
      session, force != 0, [&] { return chnavReqAll(session.net, session.SceneId(), handle); },
      {.answer = CSEvtAvatarAll,
       .cancelOnWire = [&session] { chnavCancelReqAll(session.net, session.SceneId()); }});
  // After a failure the marks stay untouched, since a list asked for earlier may still be arriving
  // and relies on them.
  if (result == kFailed) return kFailed;
  // The own avatar keeps its mark, or the sweep would delete it whenever the server's list left it
  // out.
  for (CSAvatar& avatar : session.avatars) avatar.seen = &avatar == session.myAvatar;
  return 0;
}

int32_t csAvatarReqAttributes(CSHandle handle, int32_t force, int32_t mask) {
  // Unknown bits are dropped: 36 becomes 4. If nothing is left, the call fails before the handle
  // is even looked up.
  mask &= kAllAttributes;
  if (mask == 0) return kFailed;
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar || avatar->session->currentScene == nullptr) return kFailed;

  for (const Attribute& attribute : kAttributes) {
    // Has to come before the pending bits are read, so that a forced attribute is asked for anew.
    // Only a force of exactly 1 does this.
    if (force == 1 && (mask & attribute.bit)) avatar->RequestFor(attribute.bit).Cancel();
  }
  // Asks only for what is not already under way: a mask of 7 with 2 pending becomes 5. If
  // everything is pending, the call fails quietly.
  mask &= ~PendingAttributes(*avatar);
  if (mask == 0) return avatar.FailQuietly(CSErrPending);

  const CSSession& session = *avatar->session;
  if (session.serverLost) return 0;
  if (avatar.Sent(chnavReqAttributes(session.net, session.SceneId(), avatar->id, handle, mask)) == kFailed) {
    return kFailed;
  }
  // One message asks for all the attributes, but each is awaited by itself, as the answers come in
  // separate events. Nothing is awaited unless the message was sent.
  for (const Attribute& attribute : kAttributes) {
    if (mask & attribute.bit) AwaitAttribute(*avatar, attribute);
  }
  return 0;
}

// With a single bit in the mask, a request already under way makes the call fail with CSErrPending
// unless it is forced. The four functions below behave alike.
int32_t csAvatarReqDefinition(CSHandle avatar, int32_t force) {
  return csAvatarReqAttributes(avatar, force, CSAvatarDefinition);
}

int32_t csAvatarReqPublicInfo(CSHandle avatar, int32_t force) {
  return csAvatarReqAttributes(avatar, force, CSAvatarPublicInfo);
}

int32_t csAvatarReqIpAddress(CSHandle avatar, int32_t force) {
  return csAvatarReqAttributes(avatar, force, CSAvatarIpAddress);
}

int32_t csAvatarReqPosition(CSHandle avatar, int32_t force) {
  return csAvatarReqAttributes(avatar, force, CSAvatarPosition);
}

int32_t csAvatarReqMotionName(CSHandle avatar, int32_t force) {
  return csAvatarReqAttributes(avatar, force, CSAvatarMotionName);
}

// A result of 0 means that nothing is pending; a bad handle gives kFailed instead.
int32_t csAvatarGetPendingRequests(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  return avatar ? PendingAttributes(*avatar) : kFailed;
}

void csAvatarIgnore(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar || avatar->session->currentScene == nullptr) return;
  // Only the network layer is told; the avatar stays in the session's lists.
  avatar.Sent(chnavIgnore(avatar->session->net, avatar->session->SceneId(), avatar->id));
}
