// The packets that tell who is in a scene, and where.
#include <algorithm>
#include <cstring>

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

// An orientation's four bytes as they stand, taken at once; zeros when the packet ends before them.
std::array<uint8_t, 4> ReadOrientation(PacketReader& in) {
  std::array<uint8_t, 4> orientation{};
  const std::string_view bytes = in.bytes(orientation.size());
  if (bytes.size() == orientation.size()) std::memcpy(orientation.data(), bytes.data(), orientation.size());
  return orientation;
}

// How a packet writes its coordinates: a place takes three i32 and an offset three i16, unless the server
// packs them, from protocol 109 on. The form is chosen once for a packet.
struct FlatCoordinates {
  static int32_t Place(PacketReader& in) { return in.i32(); }
  static int32_t Offset(PacketReader& in) { return in.i16(); }
};
struct PackedCoordinates {
  static int32_t Place(PacketReader& in) { return rcvpackUnpackCoord(in); }
  static int32_t Offset(PacketReader& in) { return rcvpackUnpackCoord(in); }
};

// The three coordinates in the order of the braces, which is their order on the wire.
template <class Coordinates>
Place ReadPlace(PacketReader& in) {
  return {Coordinates::Place(in), Coordinates::Place(in), Coordinates::Place(in)};
}

// Where an offset from the reference point lands; a sum beyond the range of an i32 wraps.
int32_t Shifted(int32_t reference, int64_t offset) { return static_cast<int32_t>(reference + offset); }

template <class Coordinates>
Neighbour ReadNeighbour(PacketReader& in, const Place& reference) {
  const uint32_t id = in.u32();
  const Place place{Shifted(reference[0], Coordinates::Offset(in)),
                    Shifted(reference[1], Coordinates::Offset(in)),
                    Shifted(reference[2], Coordinates::Offset(in))};
  return {id, {place, ReadOrientation(in)}};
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

template <class Coordinates>
void OnNeighbours(const rcvpackMessage& message) {
  PacketReader in = message.body();
  chnsessScene* scene = rcvpackFindScene(message.session, in.u32());
  const Place reference = ReadPlace<Coordinates>(in);
  PacketReader gone(in.bytes(in.skip(1).u8() * kIdSize));
  std::array<Neighbour, UINT8_MAX> room;
  const std::span<Neighbour> neighbours = std::span(room).first(in.skip(1).u8());
  for (Neighbour& neighbour : neighbours) neighbour = ReadNeighbour<Coordinates>(in, reference);
  if (!in.ok() || scene == nullptr) return;

  while (!gone.atEnd()) RemoveNeighbour(*scene, gone.u32());
  for (const Neighbour& neighbour : neighbours) UpdateNeighbour(*scene, neighbour);
}

}  // namespace

void rcvpackOnNeighbours(const rcvpackMessage& message) {
  if (message.session.serverVersion >= kProtocolPackedPositions) {
    OnNeighbours<PackedCoordinates>(message);
  } else {
    OnNeighbours<FlatCoordinates>(message);
  }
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
      const chnWirePose pose{ReadPlace<FlatCoordinates>(in), ReadOrientation(in)};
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
