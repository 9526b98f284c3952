// The packets that tell who is in a scene, and where.
#include <algorithm>

#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

using Place = std::array<int32_t, 3>;

struct Neighbour {
  uint32_t id;
  chnWirePose pose;
};

// An avatar as announcements and lists describe it. Older servers leave out the later fields.
struct AvatarEntry {
  uint32_t id = 0;
  std::string_view nickname;
  std::optional<uint32_t> attributeWord;
  uint32_t clientVersion = 0;
  os::Address address;
};

std::array<uint8_t, 4> ReadOrientation(PacketReader& in) { return {in.u8(), in.u8(), in.u8(), in.u8()}; }

Place ReadPlace(PacketReader& in, bool packed) {
  Place place;
  for (int32_t& coordinate : place) coordinate = packed ? rcvpackUnpackCoord(in) : in.i32();
  return place;
}

Neighbour ReadNeighbour(PacketReader& in, const Place& reference, bool packed) {
  Neighbour neighbour{in.u32(), {}};
  for (size_t axis = 0; axis < reference.size(); ++axis) {
    const int64_t offset = packed ? rcvpackUnpackCoord(in) : in.i16();
    neighbour.pose.place[axis] = static_cast<int32_t>(reference[axis] + offset);
  }
  neighbour.pose.orientation = ReadOrientation(in);
  return neighbour;
}

void RemoveNeighbour(chnsessScene& scene, uint32_t avatarId) {
  const auto found = scene.avatars.find(avatarId);
  if (found == scene.avatars.end()) return;
  if (found->second.announced) chnavEvtAvatarGone(scene, found->second);
  scene.avatars.erase(found);
}

// The first position after the announcement is news even if it has not changed.
void UpdateNeighbour(chnsessScene& scene, const Neighbour& neighbour) {
  chnavAvatar* avatar = chnavFindAvatar(scene, neighbour.id, kAskForMissing);
  if (avatar == &scene.own) return;
  if (avatar == nullptr) avatar = &chnavAddStranger(scene, neighbour.id, chnavClass::kSeen, kLearnNeighbour);
  const bool moved = std::exchange(avatar->pose, neighbour.pose) != neighbour.pose;
  if (avatar->ignored() || !avatar->announced) return;
  if (std::exchange(avatar->acquaintance, chnavClass::kTracked) != chnavClass::kTracked) {
    chnavEvtAvatarUpdate(scene, *avatar);
  } else if (moved) {
    chnavEvtAvatarMoved(scene, *avatar);
  }
}

AvatarEntry ReadEntry(PacketReader& in, uint32_t serverVersion) {
  AvatarEntry entry{in.u32(), in.text()};
  if (serverVersion >= kProtocolAttributeWords) {
    const std::string_view data = in.text();
    if (data.size() == sizeof(uint32_t)) entry.attributeWord = PacketReader(data).u32();
  }
  if (serverVersion >= kProtocolEntryAddresses) {
    entry.clientVersion = in.u8();
    entry.address = in.address();
  }
  return entry;
}

chnavAvatar& TakeEntry(chnsessScene& scene, const AvatarEntry& entry) {
  chnavAvatar* known = chnavFindAvatar(scene, entry.id);
  chnavAvatar& avatar = known != nullptr ? *known : chnavAddAvatar(scene, entry.id, chnavClass::kListed);
  if (avatar.ignored()) return avatar;
  if (entry.attributeWord) avatar.MergeAttributeWord(*entry.attributeWord);
  if (avatar.clientVersion == 0) avatar.clientVersion = entry.clientVersion;
  if (avatar.address.host == 0) avatar.address.host = entry.address.host;
  if (avatar.address.port == 0) avatar.address.port = entry.address.port;
  if (avatar.nickname.empty()) avatar.nickname = chnpackTerminated(entry.nickname);
  return avatar;
}

void chnavEvtAvatarList(chnsessScene& scene, chnAvatarListPart part,
                        const std::vector<AvatarEntry>& entries) {
  std::vector<chnavAvatar*> listed;
  for (const AvatarEntry& entry : entries) {
    chnavAvatar& avatar = TakeEntry(scene, entry);
    if (avatar.ignored()) {
      ++part.skipped;
      continue;
    }
    avatar.announced = true;
    part.entries.push_back({avatar.id, entry.nickname.empty() ? "???" : avatar.nickname});
    listed.push_back(&avatar);
  }
  chnsessAddEvent(scene.session, CHNEVT_AVATAR_LIST, std::move(part));
  for (chnavAvatar* avatar : listed) chnavEvtHeldMemberships(scene, *avatar);
}

}  // namespace

void rcvpackOnNeighbours(const rcvpackMessage& message) {
  const bool packed = message.session.serverVersion >= kProtocolPackedPositions;
  PacketReader in = message.body();
  chnsessScene* scene = rcvpackFindScene(message.session, in.u32());
  const Place reference = ReadPlace(in, packed);
  PacketReader gone(in.bytes(in.skip(1).u8() * kIdSize));
  std::array<Neighbour, UINT8_MAX> room;
  const std::span<Neighbour> neighbours = std::span(room).first(in.skip(1).u8());
  for (Neighbour& neighbour : neighbours) neighbour = ReadNeighbour(in, reference, packed);
  if (!in.ok() || scene == nullptr) return;

  while (!gone.atEnd()) RemoveNeighbour(*scene, gone.u32());
  for (const Neighbour& neighbour : neighbours) UpdateNeighbour(*scene, neighbour);
}

void rcvpackOnAvatarInfo(const rcvpackMessage& message) {
  chnsessSession& session = message.session;
  PacketReader in = message.body();
  chnsessScene* scene = rcvpackFindScene(session, in.skip(kIdSize).u32());
  const bool hasListInfo = session.serverVersion >= kProtocolSceneListInfo;
  const uint32_t first = hasListInfo ? in.u32() : kNoSceneListValue;
  const uint32_t third = hasListInfo ? in.u32() : kNoSceneListValue;
  const uint32_t avatarCount = in.u32();
  if (!in.ok() || scene == nullptr) return;
  session.sceneListInfo = {std::max(first, 1u), std::max(avatarCount, 1u), std::max(third, 1u)};

  for (int left = in.u8(); left > 0; --left) {
    const AvatarEntry entry = ReadEntry(in, session.serverVersion);
    if (!in.ok()) return;
    if (entry.id == scene->own.id) continue;
    chnavAvatar& avatar = TakeEntry(*scene, entry);
    if (!avatar.ignored() && !avatar.announced) chnavEvtAvatarNew(*scene, avatar, avatarCount);
  }
  for (int left = in.u8(); left > 0 && in.remaining() >= kIdSize; --left) {
    if (const chnavAvatar* avatar = chnavFindAvatar(*scene, in.u32()))
      chnavFreeAvatar(*scene, *avatar, avatarCount);
  }
}

void rcvpackAvatarList(rcvpackReply& reply) {
  PacketReader& in = reply.in;
  chnsessScene* scene = rcvpackFindScene(reply.session, in.u32());
  const uint32_t total = in.u32();
  const uint8_t count = in.u8();
  if (!in.ok() || scene == nullptr) return;
  std::vector<AvatarEntry> entries;
  while (total != 0 && entries.size() < count && !in.atEnd()) {
    entries.push_back(ReadEntry(in, reply.session.serverVersion));
  }
  if (in.ok()) chnavEvtAvatarList(*scene, {0, reply.request->context, scene->id, total}, entries);
  reply.CountPart(count, total);
}

void rcvpackOnState(const rcvpackMessage& message) {
  chnsessScene* scene = rcvpackFindScene(message.session, message.body().u32());
  if (scene == nullptr) return;
  rcvpackReply reply(message, kRequestHeadWithSubType);
  PacketReader& in = reply.in;
  chnavAvatar* avatar =
      reply.request && in.u8() == kSubAvatar ? chnavFindAvatar(*scene, in.u32(), kAskForMissing) : nullptr;
  while (avatar != nullptr && !in.atEnd()) {
    const uint8_t tag = in.u8();
    if (tag == kTagPosition) {
      const chnWirePose pose{ReadPlace(in, false), ReadOrientation(in)};
      if (!in.ok() || !avatar->TakeRequest(kWantedPosition)) continue;
      avatar->pose = pose;
      if (!avatar->ignored()) chnavEvtPosition(*scene, *avatar, reply.request->context);
    } else if (tag == kTagMotionName) {
      const std::string_view name = in.text();
      if (!avatar->TakeRequest(kWantedMotionName) || !in.ok() || avatar->ignored()) continue;
      chnavEvtMotion(*scene, *avatar, name);
    }
  }
}

}  // namespace korvo
