/*
 * Answers clients' questions about the avatars of a scene, takes in what clients report about
 * their own avatar, and tells the scene's members who came and who left. Requests are read field
 * by field from a Reader and end in an answer, a posted list, a refusal or, in a few cases,
 * silence. Arrivals and departures gather in the scene's turnover until the two announcing methods
 * take them out and send them through TellScene. New positions are only stored here, with
 * viewsChanged set on the scene and toldView reset where the visitor must hear everything again.
 */
#include <algorithm>
#include <bitset>
#include <utility>

#include "server/community/community.h"
#include "server/wire/served_url.h"

namespace korvo::server {
namespace {

// A null visitor gives null as well, so one test in the caller covers both an asker without an
// avatar there and an id that is not in the scene. The search goes through the visitor's own
// scene, which keeps avatars of other scenes out of reach.
Avatar* Neighbour(const Avatar* visitor, Id id) {
  Avatar* const* found = visitor ? FindIn(visitor->scene->avatars, id) : nullptr;
  return found ? *found : nullptr;
}

// Each once, so that a small request cannot ask for a huge answer.
std::vector<Tag> AskedTags(Reader& in) {
  // One bit for each value a u8 can take, so the tag needs no range check as an index. The tags 7,
  // 9, 7 come out as 7, 9, in the order first asked; unknown ones are kept, and the callers pass
  // over them.
  std::bitset<256> seen;
  std::vector<Tag> tags;
  while (in.left() > 0) {
    const std::uint8_t tag = in.u8();
    if (!seen[tag]) tags.push_back(static_cast<Tag>(tag));
    seen[tag] = true;
  }
  return tags;
}

// The length comes from the size of the field but the value is written as a u32, so the field has
// to stay four bytes wide for the two to agree.
Writer& AttributeWord(Writer& out, const Avatar& avatar) {
  return out.u8(sizeof avatar.attributeWord).u32(avatar.attributeWord);
}

// A bot has no session. Its definition is a URL from its BotEntry and is adapted to the server
// address the asker used, whereas a member's goes out as its client sent it.
Bytes DefinitionOf(const Avatar& avatar, const Path& asked) {
  return avatar.session ? avatar.definition : ServedUrl(avatar.definition, asked.server);
}

}  // namespace

// Null when the session has no avatar in that scene. The at() relies on Enter and Leave keeping
// session.avatars and avatars_ in step.
Avatar* Community::Visitor(const Session& session, Id scene) {
  for (const Id id : session.avatars) {
    if (avatars_.at(id).scene->id == scene) return &avatars_.at(id);
  }
  return nullptr;
}

// A bot has no address of its own, so it gets the host by which the asker reached the server, with
// the port for bots.
Address Community::AddressOf(const Avatar& avatar, const Path& asked) const {
  return avatar.session ? avatar.path.member : Address{asked.server.host, ports_.bots};
}

// Used both for the avatar list and for arrival notices, so a change of layout alters both. The
// fields carry no tags: their order and the version tests alone tell a client what it is reading.
Bytes Community::ListEntry(const Avatar& avatar, const Path& asked) const {
  Writer entry;
  entry.u32(avatar.id).text(avatar.nickname);
  if (script_.version >= kSinceAttributeWords) AttributeWord(entry, avatar);
  if (script_.version >= kSinceListedAddresses)
    entry.u8(avatar.clientVersion).address(AddressOf(avatar, asked));
  return entry.data();
}

void Community::AnswerAvatarList(Request& request) {
  Avatar* visitor = Visitor(request.session, request.in.u32());
  if (!visitor) return request.Refuse(Refusal::kNoScene);
  Scene& scene = *visitor->scene;
  std::vector<Bytes> entries;
  entries.reserve(scene.avatars.size());
  for (const auto& [id, avatar] : scene.avatars) entries.push_back(ListEntry(*avatar, request.path));
  PostList(request, request.Head(kAttributes).u8(kAvatarList).u32(scene.id), entries);

  // What was sent before the client knew the scene or these avatars has had no effect.
  Post(request.session, visitor->path, Share(AvatarNoticeHead(scene).u8(0).u8(0)));
  // Together with viewsChanged this has the visitor told of all the views it sees anew, not just
  // of later changes.
  visitor->toldView.reset();
  scene.viewsChanged = true;
}

void Community::AnswerAttributes(Request& request) {
  // The scene and the avatar id are read in separate statements because the reads must follow the
  // order of the packet.
  const Avatar* visitor = Visitor(request.session, request.in.u32());
  const Avatar* avatar = Neighbour(visitor, request.in.u32());
  // A client takes this refusal for news of a departure, so it must not overtake the last words either.
  if (!avatar && request.session.courier.HoldsFarewell()) return;
  if (!avatar) return request.Refuse(Refusal::kNotFound);

  Writer out = request.Head(kAttributes).u8(kOneAvatar).u32(avatar->scene->id).u32(avatar->id);
  // The answer keeps the order of the question. A tag without a case adds nothing, not even its
  // number, so the asker must go by the tags it finds.
  for (const Tag tag : AskedTags(request.in)) {
    switch (tag) {
      case kTagAddress: out.u8(tag).address(AddressOf(*avatar, request.path)); break;
      case kTagDefinition: out.u8(tag).text(DefinitionOf(*avatar, request.path)); break;
      case kTagNickname: out.u8(tag).text(avatar->nickname); break;
      case kTagVersion: out.u8(tag).u32(avatar->clientVersion); break;
      case kTagPublicInfo: out.u8(tag).text(avatar->publicInfo); break;
      case kTagAttributeWord: AttributeWord(out.u8(tag), *avatar); break;
      default: break;
    }
  }
  request.answer = out.data();
}

// About another avatar, this only says that the sender ignores it, which its client sees to by itself.
void Community::OnAttributes(Request& request) {
  Reader& in = request.in;
  const std::uint8_t subject = in.u8();
  const Id scene = in.u32();
  const Id id = in.u32();
  // Null does not end the request: the tags are still read and acknowledged, but nothing is
  // stored.
  Avatar* own = OwnAvatar(request.session, id);

  Writer ack = request.Head(kAttributesAck).u8(subject).u32(scene).u32(id);
  std::optional<Refusal> refusal;
  while (in.left() > 0) {
    const std::uint8_t tag = in.u8();
    const BytesView value = in.text();
    // A value cut short is neither stored nor acknowledged, and the test after the loop turns the
    // whole answer into a refusal.
    if (!in.ok()) break;
    ack.u8(tag);
    if (own && tag == kTagDefinition) own->definition = value;
    if (own && tag == kTagPublicInfo) own->publicInfo = value;
    // Taken only while the avatar has no nickname, so this supplies a missing one and cannot
    // rename anybody. The name is claimed before it is stored; after a failed claim the nickname
    // stays empty and a later packet may try again.
    if (own && tag == kTagNickname && own->nickname.empty()) {
      std::string nickname = TidyNickname(UpToNul(value));
      if (ClaimName(request.session, NameIn(nickname))) {
        own->nickname = std::move(nickname);
      } else {
        // Kept until the loop is done, so that the tags after a bad nickname still take effect.
        refusal = Refusal::kBadNickname;
      }
    }
  }
  if (!in.ok()) return request.Refuse(Refusal::kFailed);
  if (refusal) return request.Refuse(*refusal);
  request.answer = ack.data();
}

void Community::OnStateRequest(Request& request) {
  const std::uint8_t subject = request.in.u8();
  const Avatar* avatar = Neighbour(request.avatar, request.in.u32());
  if (subject != kOneAvatar || !avatar) return request.Refuse(Refusal::kNotFound);

  const std::vector<Tag> tags = AskedTags(request.in);
  // Asked for the position alone, an avatar that is not visible counts as not found. Asked for
  // position and motion together, it is answered with a default pose and its motion.
  if (tags == std::vector{kTagPosition} && !avatar->IsVisible()) return request.Refuse(Refusal::kNotFound);
  Writer out = request.Head(kState).u8(kOneAvatar).u32(avatar->id);
  const Pose pose = avatar->IsVisible() ? avatar->view.pose : Pose();
  for (const Tag tag : tags) {
    if (tag == kTagPosition) out.u8(tag).i32(pose.at[0]).i32(pose.at[1]).i32(pose.at[2]).turn(pose);
    if (tag == kTagMotion) out.u8(tag).text(avatar->motion);
  }
  request.answer = out.data();
}

void Community::OnState(Request& request) {
  Reader& in = request.in;
  const std::uint8_t subject = in.u8();
  const Id id = in.u32();
  const std::uint8_t tag = in.u8();
  const BytesView motion = in.text();
  if (!in.ok() || subject != kOneAvatar || tag != kTagMotion) return request.Refuse(Refusal::kFailed);
  // Clients may set the motion of their own avatar only. It is stored and acknowledged here;
  // others get it when they ask through OnStateRequest.
  if (id != request.avatar->id) return request.Refuse(Refusal::kNotPermitted);
  request.avatar->motion = motion;
  request.answer = request.Head(kStateAck).u8(subject).u32(id).u8(tag).text(motion).data();
}

void Community::OnPosition(Request& request) {
  Reader& in = request.in;
  // The cast gives the older, unpacked form its sign back: 0xFFFFFFFF becomes -1. The horizon is
  // sent in the same form as the coordinates.
  const auto coordinate = [&] {
    return script_.version >= kSincePackedPositions ? in.packed() : static_cast<std::int32_t>(in.u32());
  };
  // Filled apart from the avatar, so that a packet cut short leaves the last complete view in
  // place.
  View view;
  for (std::int32_t& value : view.pose.at) value = coordinate();
  for (std::uint8_t& value : view.pose.turn) value = in.u8();
  view.horizon = coordinate();
  const std::uint8_t updatesPerPacket = in.u8();
  if (!in.ok()) return;

  Avatar& avatar = *request.avatar;
  // Neighbour updates may get lost, so the client's periodic repeat is answered with all that it sees.
  if (!avatar.placed || view == avatar.view) avatar.toldView.reset();
  avatar.view = view;
  // A client that reports 0 is treated as one that takes a single update per packet.
  avatar.updatesPerPacket = std::max<std::size_t>(updatesPerPacket, 1);
  // Set even when the view is the same as before, since the repeat has to be answered too.
  avatar.placed = avatar.scene->viewsChanged = true;
}

// Callers must add two lists, each led by a one-byte count: first the entries of those who came,
// then the ids of those who went. Two zero bytes therefore make a notice that carries only the
// numbers in the head.
Writer Community::AvatarNoticeHead(const Scene& scene) const {
  Writer head;
  head.u8(kAvatarInfo).u32(0).u32(scene.id);
  if (script_.version >= kSinceTotals) head.u32(avatars_.size()).u32(scenes_.size());
  return head.u32(scene.avatars.size());
}

void Community::AnnounceArrivals(Scene& scene) {
  // Any arrival or departure notice carries the totals in its head, so they get a notice of their
  // own only when this scene has neither.
  const bool onlyTotals = totalsChanged_ && scene.turnover.empty() && script_.version >= kSinceTotals;
  if (onlyTotals) TellScene(scene, 0, AvatarNoticeHead(scene).u8(0).u8(0));
  const std::vector<Id> came = std::exchange(scene.turnover.came, {});
  const auto member = scene.members.begin();
  // Without a member there is nobody to tell and no path to build the entries with. The arrivals
  // have been taken out by then and are not announced later.
  if (came.empty() || member == scene.members.end()) return;

  const Writer head = AvatarNoticeHead(scene);
  Writer entries;
  std::size_t count = 0;
  const auto flush = [&] {
    TellScene(scene, 0, Writer(head).u8(count).bytes(entries.data()).u8(0));
    entries = {};
    count = 0;
  };
  for (const Id id : came) {
    // The at() throws for an id that is gone, so the list of arrivals must not hold an avatar that
    // has left again.
    const Bytes entry = ListEntry(avatars_.at(id), member->second->path);
    // The 2 stands for the two count bytes. A head with totals takes 21 bytes, so ten entries of
    // 100 bytes make 21 + 1000 + 2 = 1023. The test comes before the entry is added, so the entry
    // that would not fit opens the next notice.
    if (head.size() + entries.size() + entry.size() + 2 > kMaxEnveloped) flush();
    entries.bytes(entry);
    ++count;
  }
  flush();
}

void Community::AnnounceDepartures(Scene& scene) {
  // Must stay below 256, as the count is sent in one byte. For 300 departures there are three
  // notices, of 128, 128 and 44 ids.
  constexpr std::size_t kPerNotice = 128;
  const std::vector<Id> went = std::exchange(scene.turnover.went, {});
  for (std::size_t first = 0; first < went.size(); first += kPerNotice) {
    const std::size_t count = std::min(kPerNotice, went.size() - first);
    Writer notice = AvatarNoticeHead(scene).u8(0).u8(count);
    for (std::size_t i = 0; i < count; ++i) notice.u32(went[first + i]);
    TellScene(scene, 0, notice, Courier::Order::kFarewell);
  }
}

// Passing 0 as the exception reaches everyone. The session needs no null test because Enter puts
// only avatars with a session into scene.members. The message is built once and shared by all
// receivers.
void Community::TellScene(const Scene& scene, Id except, const Writer& notice, Courier::Order order) {
  const SharedBytes message = Share(notice);
  for (const auto& [id, avatar] : scene.members) {
    if (id != except) Post(*avatar->session, avatar->path, message, order);
  }
}

}  // namespace korvo::server
