// PKT_ERROR: the server refuses a packet, and sends it back with an error number.
#include <algorithm>

#include "netlib/transport/chibuild.h"
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

// By the server's error number, from 1.
constexpr chnErr kRefusals[] = {
    kChnRefusedUser, kChnNoBuffers,       kChnRefusedExists, kChnUnknownId, kChnFailure,
    kChnRefusal6,    kChnRefusedNotFound, kChnRefusedUser,   kChnNoScene,   kChnRefusedPassword,
    kChnRefusal11,   kChnRefusal12,       kChnRefusal13,     kChnRefusal14, kChnRefusal15,
    kChnRefusal16,   kChnRefusal17,       kChnRefusal18,     kChnRefusal19, kChnRefusal20,
};

chnErr RefusalFor(uint8_t number) {
  return number >= 1 && number <= std::size(kRefusals) ? kRefusals[number - 1] : kChnFailure;
}

struct Refusal {
  chnsessSession& session;
  chnErr error;
  std::string_view packet;  // as the server sent it back
  chnRequestHead head;
  CSHandle context;
};

void OnLogin(Refusal& refusal) {
  refusal.session.connection->DropSavedLogin();
  chnsessEvtSessionOpen(refusal.session, refusal.context, refusal.error);
}

void OnOpenScene(Refusal& refusal) {
  const chnsessScene* scene = rcvpackFindOpeningScene(refusal.session, refusal.head.sequence);
  if (scene == nullptr) return;
  chnsessEvtSceneOpen(*scene, refusal.context, refusal.error);
  chnsessFreeScene(refusal.session, *scene);
}

void OnGroupStart(Refusal& refusal) {
  if (rcvpackFindScene(refusal.session, refusal.head.id) == nullptr) return;
  chnsessAddEvent(refusal.session, CHNEVT_GROUP_START, chnGroupStart{refusal.error, refusal.context});
}

// A server that will not describe an avatar no longer has it. Refused lists just time out.
void OnRequest(Refusal& refusal) {
  PacketReader& in = refusal.head.rest;
  chnsessScene* scene =
      refusal.head.subType == kSubAvatar ? rcvpackFindScene(refusal.session, in.u32()) : nullptr;
  chnavAvatar* avatar = scene != nullptr ? chnavFindAvatar(*scene, in.u32()) : nullptr;
  if (avatar == nullptr) return;
  for (const char tag : in.rest()) {
    if (tag == kTagAddress && avatar->TakeRequest(kWantedAddress)) {
      chnavEvtIpAddress(*scene, *avatar, refusal.error);
    } else if (tag == kTagDefinition && avatar->TakeRequest(kWantedDefinition)) {
      chnavEvtDefinition(*scene, *avatar, {}, refusal.error);
    } else if (tag == kTagPublicInfo && avatar->TakeRequest(kWantedPublicInfo)) {
      chnavEvtPublicInfo(*scene, *avatar, {}, refusal.error);
    }
  }
  chnavFreeAvatar(*scene, *avatar);
}

void OnStateRequest(Refusal& refusal) {
  PacketReader& in = refusal.head.rest;
  chnsessScene* scene = rcvpackFindScene(refusal.session, refusal.head.id);
  chnavAvatar* avatar =
      scene != nullptr && refusal.head.subType == kSubAvatar ? chnavFindAvatar(*scene, in.u32()) : nullptr;
  if (avatar == nullptr) return;
  for (const char tag : in.rest()) {
    if (tag == kTagPosition && avatar->TakeRequest(kWantedPosition)) {
      chnavEvtPosition(*scene, *avatar, refusal.context, refusal.error);
    } else if (tag == kTagMotionName && avatar->TakeRequest(kWantedMotionName)) {
      chnavEvtMotion(*scene, *avatar, {}, refusal.error);
    }
  }
}

void OnMotionName(Refusal& refusal) {
  PacketReader& in = refusal.head.rest;
  chnsessScene* scene = rcvpackFindScene(refusal.session, refusal.head.id);
  if (scene == nullptr || refusal.head.subType != kSubAvatar) return;
  if (in.skip(kIdSize).u8() != kTagMotionName || !std::exchange(scene->settingMotionName, false)) return;
  chnsessEvtMotionName(*scene, refusal.context, in.text(), refusal.error);
}

void OnGroupQuery(Refusal& refusal) {
  chnsessSession& session = refusal.session;
  if (rcvpackFindScene(session, refusal.head.id) == nullptr) return;
  const uint32_t groupId = refusal.head.rest.u32();
  switch (refusal.head.subType) {
    case kSubGroupList:
      return chnsessAddEvent(session, CHNEVT_GROUP_LIST, chnGroupListPart{refusal.error, refusal.context});
    case kSubMemberList:
      return chnsessAddEvent(session, CHNEVT_MEMBER_LIST,
                             chnMemberListPart{refusal.error, refusal.context, groupId});
    case kSubGroupDescription:
      return chnsessAddEvent(session, CHNEVT_GROUP_DESCRIPTION,
                             chnGroupDescription{refusal.context, refusal.error, groupId});
    default: return;
  }
}

void OnGroupJoin(Refusal& refusal) {
  if (refusal.head.subType != kSubGroupJoin) return;
  PacketReader& in = refusal.head.rest;
  chnsessAddEvent(refusal.session, CHNEVT_GROUP_JOIN,
                  chnGroupJoin{refusal.context, refusal.error, in.u32(), in.u32()});
}

void OnAuthUrl(Refusal& refusal) { chnsessEvtAuthUrl(refusal.session, refusal.packet, {}, refusal.error); }

struct RefusalRow {
  chnPacketType type;
  void (*report)(Refusal&);
};

constexpr RefusalRow kRefusedRequests[] = {
    {PKT_OPEN_SESSION, OnLogin},         {PKT_OPEN_SCENE, OnOpenScene},
    {PKT_GROUP_START, OnGroupStart},     {PKT_REQUEST, OnRequest},
    {PKT_STATE_REQUEST, OnStateRequest}, {PKT_STATE, OnMotionName},
    {PKT_GROUP_QUERY, OnGroupQuery},     {PKT_GROUP_INFO, OnGroupJoin},
    {PKT_AUTH_URL, OnAuthUrl},           {PKT_CLOSE, nullptr},
    {PKT_ATTRIBUTES, nullptr},
};

bool IsKeepAlive(uint8_t type) {
  return type == PKT_POSITION || type == PKT_SCENE_ALIVE || type == PKT_SESSION_ALIVE;
}

// Keep-alives carry no sequence.
void rcvpackTakePendingByType(const rcvpackMessage& message, uint8_t type) {
  message.session.pending.TakeFirst([&](const chnSendRecord& record) {
    return record.type() == type && record.destination == message.sender;
  });
}

}  // namespace

void rcvpackOnError(const rcvpackMessage& message) {
  chnsessSession& session = message.session;
  PacketReader in = message.body();
  const uint8_t number = in.u8();
  const std::string_view refused = in.rest();
  if (refused.empty()) return;
  // The end of the session is the one answer to everything that was under way in it.
  if (number == kErrorSessionUnknown) return chnsessEnd(session, kChnUnknownId, message.now);
  const chnRequestHead head(refused);
  if (IsKeepAlive(head.type)) rcvpackTakePendingByType(message, head.type);
  const auto row = std::ranges::find(kRefusedRequests, head.type, &RefusalRow::type);
  const auto request =
      row != std::end(kRefusedRequests) ? rcvpackTakePending(message, head.sequence) : std::nullopt;
  if (!request || row->report == nullptr) return;
  Refusal refusal{session, RefusalFor(number), refused, head, request->context};
  row->report(refusal);
}

}  // namespace korvo
