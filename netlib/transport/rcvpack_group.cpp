// The packets of chat groups.
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

constexpr std::string_view kPublicTopic = "Public";
constexpr size_t kStartReplyFixedSize = kRequestHead + 3 * sizeof(uint32_t);
constexpr size_t kMemberEntrySize = 8;

void rcvpackGroupList(rcvpackReply& reply) {
  PacketReader& in = reply.in;
  chnGroupListPart part{0, reply.request->context, in.u32()};
  const uint8_t count = in.u8();
  if (!in.ok()) return;
  while (part.total != 0 && part.entries.size() < count) {
    chnGroupEntry entry{in.u32(), in.u32(), in.u32(), std::string(in.text())};
    if (!in.ok()) break;
    part.entries.push_back(std::move(entry));
  }
  reply.CountPart(count, part.total);
  chnsessAddEvent(reply.session, CHNEVT_GROUP_LIST, std::move(part));
}

void rcvpackMemberList(rcvpackReply& reply, chnsessScene& scene) {
  PacketReader& in = reply.in;
  chnMemberListPart part{0, reply.request->context, in.u32(), in.u32()};
  const uint8_t count = in.u8();
  if (!in.ok()) return;
  for (int left = count; left > 0 && in.remaining() >= kMemberEntrySize; --left) {
    const chnMemberEntry entry{in.u32(), in.u32()};
    const chnavAvatar* member = chnavFindAvatar(scene, entry.avatarId, kAskForMissing);
    if (member == nullptr)
      member = &chnavAddStranger(scene, entry.avatarId, chnavClass::kListed, kLearnMember);
    if (member->announced && !member->ignored()) {
      part.entries.push_back(entry);
    } else {
      ++part.skipped;
    }
  }
  reply.CountPart(count, part.total);
  chnsessAddEvent(reply.session, CHNEVT_MEMBER_LIST, std::move(part));
}

void GroupDescription(rcvpackReply& reply) {
  PacketReader& in = reply.in;
  chnGroupDescription group{reply.request->context, 0, in.u32()};
  for (uint32_t& word : group.words) word = in.u32();
  group.firstText = in.text();
  group.description = in.text();
  if (in.ok()) chnsessAddEvent(reply.session, CHNEVT_GROUP_DESCRIPTION, std::move(group));
}

void MemberJoined(chnsessScene& scene, const chnGroupMember& notice) {
  chnavAvatar* member = chnavFindAvatar(scene, notice.avatarId, kAskForMissing);
  if (member == nullptr)
    member = &chnavAddStranger(scene, notice.avatarId, chnavClass::kListed, kLearnMember);
  if (member->ignored()) return;
  if (member->announced) {
    chnsessAddEvent(scene.session, CHNEVT_GROUP_MEMBERS, notice);
  } else {
    member->heldMemberships.push_back({notice.groupId, notice.thirdWord});
  }
}

void MemberLeft(chnsessScene& scene, const chnGroupMember& notice) {
  chnavAvatar* member = chnavFindAvatar(scene, notice.avatarId);
  if (member == nullptr) return;
  if (member->announced) chnsessAddEvent(scene.session, CHNEVT_GROUP_MEMBERS, notice);
  std::erase_if(member->heldMemberships, [&](const auto& held) { return held.groupId == notice.groupId; });
}

}  // namespace

void rcvpackOnGroupStartReply(const rcvpackMessage& message) {
  PacketReader tail = PacketReader(message.bytes).skip(kStartReplyFixedSize);
  const std::string_view topic = tail.text();
  if (!tail.ok()) return;
  rcvpackReply reply(message, kStartReplyFixedSize);
  chnsessScene* scene = reply.request ? rcvpackFindScene(reply.session, reply.id) : nullptr;
  if (scene == nullptr) return;
  const uint32_t groupId = reply.in.u32();
  const bool created = reply.in.u32() == 0;
  if (topic == kPublicTopic) scene->publicGroupId = groupId;
  chngrpAddGroupId(*scene, groupId);
  chnsessAddEvent(reply.session, CHNEVT_GROUP_START,
                  chnGroupStart{created, reply.request->context, groupId, reply.in.u32()});
}

void rcvpackOnGroupInfo(const rcvpackMessage& message) {
  rcvpackReply reply(message, kRequestHeadWithSubType);
  chnsessScene* scene = reply.request ? rcvpackFindScene(reply.session, reply.id) : nullptr;
  if (scene == nullptr) return;
  switch (reply.in.u8()) {
    case kSubGroupList: return rcvpackGroupList(reply);
    case kSubMemberList: return rcvpackMemberList(reply, *scene);
    case kSubGroupDescription: return GroupDescription(reply);
    default: return;
  }
}

// A leave is a join without access; its acknowledgement is of interest to nobody.
void rcvpackOnGroupInfoAck(const rcvpackMessage& message) {
  rcvpackReply reply(message, kRequestHeadWithSubType);
  if (!reply.request || reply.in.u8() != kSubGroupJoin) return;
  const chnGroupJoin join{reply.request->context, 0, reply.in.u32(), reply.in.u32()};
  if (join.access != 0) chnsessAddEvent(reply.session, CHNEVT_GROUP_JOIN, join);
}

void rcvpackOnGroupData(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint32_t senderId = in.u32();
  const uint32_t groupId = in.u32();
  chnsessScene* scene = in.ok() ? chngrpFindSceneOfGroup(message.session) : nullptr;
  if (scene == nullptr || !message.MayComeFrom(*scene, senderId)) return;
  chnavAvatar* author = chnavFindAvatar(*scene, senderId, kAskForMissing);
  if (author == nullptr) author = &chnavAddStranger(*scene, senderId, chnavClass::kHeard, kLearnMember);

  // The server never echoes a line: one under our own id that is not our acknowledged message is another's.
  const bool fromOther = author != &scene->own || !message.replayContext;
  const bool relayed = message.sender == kRelayMarker;
  const bool direct =
      message.sender.host != 0 && message.sender.port != 0 && message.sender != scene->routes[PKT_GROUP_DATA];
  if (direct && fromOther && author->address.host == 0) author->address = message.sender;
  if (author->ignored()) return;

  chnGroupData& line = chnsessAddGroupData(message.session);
  line.session = message.session.handle;
  line.groupId = groupId;
  line.senderId = senderId;
  line.flags = (fromOther ? kGroupDataFromOther : 0) | (relayed || direct ? kGroupDataWhisper : 0) |
               (chnpackType(message.bytes) == PKT_GROUP_DATA_ALT ? kGroupDataAlt : 0) |
               (message.undelivered ? kGroupDataUndelivered : 0);
  line.kind = in.takeKindMark() ? in.u8() : kDataKindText;
  chnpackSetData(line.kind, in.rest(), line.bytes);
}

void rcvpackOnGroupMembers(const rcvpackMessage& message) {
  PacketReader in = message.body();
  chnGroupMember notice{message.session.handle, in.skip(kIdSize).u32(), 0, in.u32(), true};
  chnsessScene* scene = in.ok() ? chngrpFindSceneOfGroup(message.session) : nullptr;
  if (scene == nullptr) return;
  for (int left = in.u8(); left > 0; --left) {
    notice.avatarId = in.u32();
    if (!in.skip(kIdSize).ok()) return;
    MemberJoined(*scene, notice);
  }
  notice.joined = false;
  for (int left = in.u8(); left > 0 && in.remaining() >= kIdSize; --left) {
    notice.avatarId = in.u32();
    MemberLeft(*scene, notice);
  }
}

void rcvpackOnGroupNew(const rcvpackMessage& message) {
  PacketReader in = message.body();
  chnsessScene* scene = rcvpackFindScene(message.session, in.u32());
  chnGroupNew group{message.session.handle, in.u32(), in.u32(), in.u32()};
  group.topic = in.text();
  group.description = in.text();
  if (!in.ok() || scene == nullptr) return;
  chngrpAddGroupId(*scene, group.groupId);
  chnsessAddEvent(message.session, CHNEVT_GROUP_NEW, std::move(group));
}

void rcvpackOnGroupGone(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const chnsessScene* scene = rcvpackFindScene(message.session, in.u32());
  const chnGroupGone group{message.session.handle, in.u32(), in.u32()};
  if (in.ok() && scene != nullptr) chnsessAddEvent(message.session, CHNEVT_GROUP_GONE, group);
}

}  // namespace korvo
