// PKT_ERROR: the server refuses a packet, and sends it back with an error number.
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
  refusal.session.Post(CHNEVT_SESSION_OPEN, chnSessionOpen{refusal.error, refusal.context});
}

void OnOpenScene(Refusal& refusal) {
  const chnsessScene* scene = refusal.session.FindOpeningScene(refusal.head.sequence);
  if (scene == nullptr) return;
  refusal.session.FreeScene(*scene);
  refusal.session.Post(CHNEVT_SCENE_OPEN, chnSceneOpen{refusal.error, refusal.context});
}

void OnGroupStart(Refusal& refusal) {
  if (refusal.session.FindScene(refusal.head.id) == nullptr) return;
  refusal.session.Post(CHNEVT_GROUP_START, chnGroupStart{refusal.error, refusal.context});
}

// A server that will not describe an avatar no longer has it. Refused lists just time out.
void OnRequest(Refusal& refusal) {
  PacketReader& in = refusal.head.rest;
  chnsessScene* scene = refusal.head.subType == kSubAvatar ? refusal.session.FindScene(in.u32()) : nullptr;
  chnavAvatar* avatar = scene != nullptr ? scene->Find(in.u32()) : nullptr;
  if (avatar == nullptr) return;
  for (const char tag : in.rest()) {
    if (tag == kTagAddress && avatar->TakeRequest(kWantedAddress)) {
      scene->PostAddress(*avatar, refusal.error);
    } else if (tag == kTagDefinition && avatar->TakeRequest(kWantedDefinition)) {
      scene->PostBytes(CHNEVT_DEFINITION, *avatar, {}, refusal.error);
    } else if (tag == kTagPublicInfo && avatar->TakeRequest(kWantedPublicInfo)) {
      scene->PostBytes(CHNEVT_PUBLIC_INFO, *avatar, {}, refusal.error);
    }
  }
  scene->Remove(*avatar);
}

void OnStateRequest(Refusal& refusal) {
  PacketReader& in = refusal.head.rest;
  chnsessScene* scene = refusal.session.FindScene(refusal.head.id);
  chnavAvatar* avatar =
      scene != nullptr && refusal.head.subType == kSubAvatar ? scene->Find(in.u32()) : nullptr;
  if (avatar == nullptr) return;
  for (const char tag : in.rest()) {
    if (tag == kTagPosition && avatar->TakeRequest(kWantedPosition)) {
      scene->PostPosition(*avatar, refusal.context, refusal.error);
    } else if (tag == kTagMotionName && avatar->TakeRequest(kWantedMotionName)) {
      scene->PostBytes(CHNEVT_MOTION, *avatar, {}, refusal.error);
    }
  }
}

void OnMotionName(Refusal& refusal) {
  PacketReader& in = refusal.head.rest;
  chnsessScene* scene = refusal.session.FindScene(refusal.head.id);
  if (scene == nullptr || refusal.head.subType != kSubAvatar) return;
  if (in.skip(sizeof(uint32_t)).u8() != kTagMotionName || !std::exchange(scene->settingMotionName, false))
    return;
  refusal.session.Post(CHNEVT_MOTION_NAME, chnSceneText{refusal.error, refusal.session.handle,
                                                        refusal.context, scene->id, std::string(in.text())});
}

void OnGroupQuery(Refusal& refusal) {
  chnsessSession& session = refusal.session;
  if (session.FindScene(refusal.head.id) == nullptr) return;
  const uint32_t groupId = refusal.head.rest.u32();
  switch (refusal.head.subType) {
    case kSubGroupList:
      return session.Post(CHNEVT_GROUP_LIST, chnGroupListPart{refusal.error, refusal.context});
    case kSubMemberList:
      return session.Post(CHNEVT_MEMBER_LIST, chnMemberListPart{refusal.error, refusal.context, groupId});
    case kSubGroupDescription:
      return session.Post(CHNEVT_GROUP_DESCRIPTION,
                          chnGroupDescription{refusal.context, refusal.error, groupId});
    default: return;
  }
}

void OnGroupJoin(Refusal& refusal) {
  if (refusal.head.subType != kSubGroupJoin) return;
  PacketReader& in = refusal.head.rest;
  refusal.session.Post(CHNEVT_GROUP_JOIN, chnGroupJoin{refusal.context, refusal.error, in.u32(), in.u32()});
}

void OnAuthUrl(Refusal& refusal) {
  const std::string_view asked = PacketReader(refusal.packet).skip(kReplyHead).text();
  refusal.session.Post(CHNEVT_AUTH_URL,
                       chnAuthUrl{refusal.error, refusal.session.handle, std::string(asked)});
}

struct RefusalRow {
  chnPacketType type;
  void (*report)(Refusal&);
  bool evenIfSessionUnknown = false;  // for the others, the loss of the session says it all
};

constexpr RefusalRow kRefusedRequests[] = {
    {PKT_OPEN_SESSION, OnLogin, true},   {PKT_OPEN_SCENE, OnOpenScene, true},
    {PKT_GROUP_START, OnGroupStart},     {PKT_REQUEST, OnRequest},
    {PKT_STATE_REQUEST, OnStateRequest}, {PKT_STATE, OnMotionName},
    {PKT_GROUP_QUERY, OnGroupQuery},     {PKT_GROUP_INFO, OnGroupJoin},
    {PKT_AUTH_URL, OnAuthUrl},           {PKT_CLOSE, nullptr},
    {PKT_ATTRIBUTES, nullptr},
};

bool IsKeepAlive(uint8_t type) {
  return type == PKT_POSITION || type == PKT_SCENE_ALIVE || type == PKT_SESSION_ALIVE;
}

}  // namespace

void rcvpackOnError(const rcvpackMessage& message) {
  chnsessSession& session = message.session;
  PacketReader in = message.body();
  const uint8_t number = in.u8();
  const std::string_view refused = in.rest();
  if (refused.empty()) return;
  const bool sessionUnknown = number == kErrorSessionUnknown;
  if (sessionUnknown) session.PostLost(kChnUnknownId);

  const chnRequestHead head(refused);
  if (IsKeepAlive(head.type)) {
    session.pending.TakeFirst([&](const chnSendRecord& record) {
      return record.type() == head.type && record.destination == message.sender;
    });
  }
  for (const RefusalRow& row : kRefusedRequests) {
    if (row.type != head.type) continue;
    const auto request = message.TakeRequest(head.sequence);
    if (!request || row.report == nullptr || (sessionUnknown && !row.evenIfSessionUnknown)) return;
    Refusal refusal{session, RefusalFor(number), refused, head, request->context};
    return row.report(refusal);
  }
}

}  // namespace korvo
