/*
 * Works out in rounds which avatars each member of a scene should hear of, and sends their
 * positions as offsets from a reference point. TellNeighbours picks the candidates, NearestNews
 * filters and ranks them for one viewer, and SendNews splits the result into packets. What counts
 * as news depends on toldView and toldPose, the state at the last round, which is brought up to
 * date after the last viewer is served. ParsePose stands apart and turns a member's text into the
 * hundredths used here.
 */
#include "server/community/neighbours.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace korvo::server {
namespace {

// However dense the crowd, a member hears of this many of its nearest in one round.
constexpr std::size_t kMaxUpdatesPerRound = 128;
// A round costs up to members times avatars, so the fuller the scene, the longer the pause after one.
constexpr std::size_t kMembersPerMillisecondOfPause = 10;
constexpr std::size_t kMaxUpdateSize = 23;
// One byte of kind, four of id and four single bytes leave fifteen, which is five for each
// coordinate of the reference point.
constexpr std::size_t kMaxHeadSize = 24;
constexpr std::size_t kMaxUpdatesPerPacket = (kMaxPacket - kMaxHeadSize) / kMaxUpdateSize;

struct Sighting {
  double distanceSquared;
  const Avatar* avatar;
};

// Computed in doubles, because the square of a 32-bit difference would overflow an integer of that
// size.
double DistanceSquared(const Pose& a, const Pose& b) {
  double sum = 0;
  for (std::size_t axis = 0; axis < a.at.size(); ++axis) {
    const double difference = static_cast<double>(a.at[axis]) - b.at[axis];
    sum += difference * difference;
  }
  return sum;
}

bool Sees(const View& view, const Pose& pose) {
  return DistanceSquared(view.pose, pose) <= static_cast<double>(view.horizon) * view.horizon;
}

// An avatar that nobody was told of has no toldPose, which differs from every pose, so it counts
// as moved.
bool HasMoved(const Avatar& avatar) { return avatar.toldPose != avatar.view.pose; }

// One who walks out of sight is reported once more. Calling it gone would take it off the member list.
bool IsNews(const Avatar& viewer, const Avatar& other) {
  // With a horizon of 32000, an avatar that goes from 30000 to 40000 away was seen and no longer
  // is: it is reported. Next round its toldPose is 40000 away as well, so further steps out there
  // are no news. A viewer without a toldView has seen nothing yet, and whatever is in sight is
  // news.
  const bool seen = Sees(viewer.view, other.view.pose);
  const bool wasSeen = viewer.toldView && other.toldPose && Sees(*viewer.toldView, *other.toldPose);
  return HasMoved(other) ? seen || wasSeen : seen && !wasSeen;
}

std::vector<Sighting> NearestNews(const Avatar& viewer, const std::vector<const Avatar*>& candidates) {
  std::vector<Sighting> news;
  for (const Avatar* other : candidates) {
    if (other != &viewer && IsNews(viewer, *other)) {
      news.push_back({DistanceSquared(viewer.view.pose, other->view.pose), other});
    }
  }
  const auto kept = news.begin() + static_cast<std::ptrdiff_t>(std::min(news.size(), kMaxUpdatesPerRound));
  // The id settles equal distances, so that the choice does not hang on the order of the
  // candidates.
  std::partial_sort(news.begin(), kept, news.end(), [](const Sighting& a, const Sighting& b) {
    return std::pair(a.distanceSquared, a.avatar->id) < std::pair(b.distanceSquared, b.avatar->id);
  });
  news.erase(kept, news.end());
  return news;
}

// False, with nothing written, when the avatar is too far from the packet's reference point.
bool AppendUpdate(Writer& out, const Avatar& avatar, const Pose& reference, bool packed) {
  // Differences are taken in 64 bits, since two 32-bit coordinates can lie further apart than 32
  // bits hold. The unpacked form carries 16-bit offsets: 32767 hundredths still fit, 32768 do not.
  // All three axes are checked before the first write, so a refusal leaves no half update behind.
  const std::int64_t reach =
      packed ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int16_t>::max();
  std::array<std::int32_t, 3> offset{};
  for (std::size_t axis = 0; axis < offset.size(); ++axis) {
    const std::int64_t difference = std::int64_t{avatar.view.pose.at[axis]} - reference.at[axis];
    if (std::abs(difference) > reach) return false;
    offset[axis] = static_cast<std::int32_t>(difference);
  }
  out.u32(avatar.id);
  for (const std::int32_t value : offset)
    packed ? out.packed(value) : out.u16(static_cast<std::uint16_t>(value));
  out.turn(avatar.view.pose);
  return true;
}

void SendNews(const Avatar& viewer, const std::vector<Sighting>& news, bool packed, Outlet& outlet) {
  const std::size_t limit = std::min(viewer.updatesPerPacket, kMaxUpdatesPerPacket);
  for (std::size_t next = 0; next < news.size();) {
    // The first avatar of a packet is its own reference, at offset zero, and therefore fits. So
    // long as the limit is at least one, each packet takes one or more. The next begins when this
    // one is full or an avatar is out of reach: 14 close together at a limit of 6 go out as 6, 6
    // and 2.
    const Pose& reference = news[next].avatar->view.pose;
    Writer updates;
    std::size_t count = 0;
    while (next < news.size() && count < limit &&
           AppendUpdate(updates, *news[next].avatar, reference, packed)) {
      ++next;
      ++count;
    }
    Writer packet;
    packet.u8(kNeighbours).u32(viewer.id);
    for (const std::int32_t value : reference.at) packed ? packet.packed(value) : packet.i32(value);
    packet.u8(0).u8(0).u8(0).u8(count).bytes(updates.data());
    outlet.Send(viewer.path, packet.data());
  }
}

}  // namespace

void TellNeighbours(Scene& scene, std::uint32_t version, Outlet& outlet, Ticks now) {
  // When it is too early, viewsChanged stays set, and a later call serves the change.
  if (!scene.viewsChanged || now < scene.nextNeighbourRound) return;
  scene.viewsChanged = false;
  // 250 members make a pause of 25 ticks, fewer than 10 none.
  scene.nextNeighbourRound = now + static_cast<Ticks>(scene.MemberCount() / kMembersPerMillisecondOfPause);

  std::vector<const Avatar*> visible;
  std::vector<const Avatar*> moved;
  for (const auto& [id, avatar] : scene.avatars) {
    if (!avatar->IsVisible()) continue;
    visible.push_back(avatar);
    if (HasMoved(*avatar)) moved.push_back(avatar);
  }
  for (const auto& [id, viewer] : scene.members) {
    // For a viewer whose view is unchanged, an avatar that stood still has not come into sight, so
    // the moved ones suffice.
    const auto& candidates = viewer->toldView == viewer->view ? moved : visible;
    SendNews(*viewer, NearestNews(*viewer, candidates), version >= kSincePackedPositions, outlet);
  }
  // Has to follow the loop over the viewers: IsNews compares with the old values, and a toldPose
  // renewed earlier would hide the move from the viewers after it.
  for (const auto& [id, avatar] : scene.avatars) {
    avatar->toldView = avatar->view;
    if (avatar->IsVisible()) avatar->toldPose = avatar->view.pose;
  }
}

Pose ParsePose(std::string_view text) {
  constexpr double kHundredths = 100;
  // In hundredths this is 1e9, which still fits 32 bits.
  constexpr double kFarthest = 1e7;
  constexpr double kStepsPerTurn = 180;
  std::array<double, 7> fields{0, 0, 0, 0, 1, 0, 0};
  for (double& field : fields) {
    const std::size_t end = std::min(text.find(','), text.size());
    const std::size_t start = std::min(text.find_first_not_of(' '), end);
    // On an empty or unreadable field from_chars leaves the default in place. "1.5,0,-2" gives the
    // position 150, 0, -200 and the axis 0, 100, 0.
    std::from_chars(text.data() + start, text.data() + end, field);
    field = std::isfinite(field) ? std::clamp(field, -kFarthest, kFarthest) : 0;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  Pose pose;
  for (std::size_t axis = 0; axis < pose.at.size(); ++axis) {
    pose.at[axis] = static_cast<std::int32_t>(std::lround(fields[axis] * kHundredths));
    // A negative part of the axis wraps into the byte: -1 becomes -100 and is stored as 156.
    pose.turn[axis] = static_cast<std::uint8_t>(std::lround(fields[axis + pose.at.size()] * kHundredths));
  }
  const double turns = fields.back() / (2 * std::numbers::pi);
  // Subtracting the floor folds negative and repeated turns into one: minus a quarter turn becomes
  // 0.75, which is step 135.
  pose.turn.back() = static_cast<std::uint8_t>((turns - std::floor(turns)) * kStepsPerTurn);
  return pose;
}

}  // namespace korvo::server
