/*
 * Takes in datagrams, finds the sender's session by its address and passes each packet to the
 * method for its type. Numbered requests are answered directly and the answers remembered, so a
 * repeat gets the same bytes without being carried out twice. Lists and other messages that must
 * arrive go through the session's courier, which is told of each acknowledgement. Receive and
 * Advance both set now_, which the other methods read in place of a clock, and Advance has to be
 * called again and again for gathered notices to go out.
 */
#include "server/community/community.h"

#include "server/community/neighbours.h"

namespace korvo::server {
namespace {

// Tells whether the number after the type byte is the ID of the session or of one of its avatars.
enum class Key { kSession, kAvatar };
// Tells whether a sequence number follows the key; only such packets are checked for repeats.
enum class Numbered { kNo, kYes };

}  // namespace

struct Community::Handler {
  PacketType type;
  Key key;
  Numbered numbered;
  /** Null for a packet that only keeps its sender alive. */
  void (Community::*handle)(Request&);
};

// Null for types that are unknown, and for those that Receive deals with itself: login, version
// query, close, envelope and acknowledgement.
const Community::Handler* Community::HandlerFor(PacketType type) {
  static constexpr Handler kHandlers[] = {
      {kPosition, Key::kAvatar, Numbered::kNo, &Community::OnPosition},
      {kSessionAlive, Key::kSession, Numbered::kNo, nullptr},
      {kSceneAlive, Key::kAvatar, Numbered::kNo, nullptr},
      {kOpenScene, Key::kSession, Numbered::kYes, &Community::OnOpenScene},
      {kRequest, Key::kSession, Numbered::kYes, &Community::OnRequest},
      {kAttributes, Key::kSession, Numbered::kYes, &Community::OnAttributes},
      {kAuthUrl, Key::kSession, Numbered::kYes, &Community::OnAuthUrl},
      {kStateRequest, Key::kAvatar, Numbered::kYes, &Community::OnStateRequest},
      {kState, Key::kAvatar, Numbered::kYes, &Community::OnState},
      {kGroupStart, Key::kAvatar, Numbered::kYes, &Community::OnGroupStart},
      {kGroupQuery, Key::kAvatar, Numbered::kYes, &Community::OnGroupQuery},
      {kGroupInfo, Key::kAvatar, Numbered::kYes, &Community::OnMembership},
  };
  for (const Handler& handler : kHandlers) {
    if (handler.type == type) return &handler;
  }
  return nullptr;
}

// The whole refused packet follows the two bytes of type and reason, so a packet of 7 bytes is
// refused with 9.
Bytes RefusalOf(BytesView packet, Refusal refusal) {
  return Writer().u8(kError).u8(static_cast<std::uint8_t>(refusal)).bytes(packet).data();
}

// Replaces any answer built so far. For a numbered packet, Dispatch remembers the refusal like any
// other answer.
void Community::Request::Refuse(Refusal refusal) { answer = RefusalOf(packet, refusal); }

// The objects are built from the member, as the parameter has already been moved from; catalog_
// must therefore stay declared before objects_. The script and the outlet are held by reference
// and must outlive the community.
Community::Community(Catalog catalog, const Script& script, Outlet& outlet, Ports ports)
    : catalog_(std::move(catalog)),
      script_(script),
      outlet_(outlet),
      ports_(ports),
      objects_(catalog_.objects) {
  for (const PlaceEntry& place : catalog_.places) CreateScene(place).permanent = true;
}

void Community::Receive(const Path& path, BytesView packet, Ticks now) {
  if (packet.empty()) return;
  now_ = now;
  if (script_.onPacket) script_.onPacket(packet);
  const auto type = static_cast<PacketType>(packet.front());
  if (script_.ignored.contains(type)) return;

  Session* session = FindIn(sessions_, KeyOf(path.member));
  // Even a packet that the script refuses counts as a sign of life, but one that it ignores does
  // not get this far.
  if (session) session->lastHeard = now;
  if (const Refusal* refusal = FindIn(script_.refusals, type)) {
    return outlet_.Send(path, RefusalOf(packet, *refusal));
  }
  // These three are handled before the check for a session, since they may come from an address
  // that has none.
  if (type == kOpenSession) return OnLogin(path, packet);
  if (type == kVersionQuery) return OnVersionQuery(path, packet);
  if (type == kClose) return OnClose(path, packet);

  const Handler* handler = HandlerFor(type);
  if (!session) {
    // Without a session only the types in the table are refused; envelopes, acknowledgements and
    // unknown types get no reply.
    if (handler) outlet_.Send(path, RefusalOf(packet, Refusal::kNoSession));
  } else if (handler) {
    Dispatch(*handler, *session, path, packet);
  } else if (type == kReliable) {
    OnEnvelope(*session, path, packet);
  } else if (type == kAck) {
    session->courier.Acknowledge(Reader(packet.substr(1)).u16(), now);
  }
}

void Community::Dispatch(const Handler& handler, Session& session, const Path& path, BytesView packet) {
  const bool numbered = handler.numbered == Numbered::kYes;
  Reader in(packet.substr(1));
  const Id key = in.u32();
  const std::uint16_t sequence = numbered ? in.u16() : 0;
  // A head cut short is dropped without an answer. It takes 5 bytes, or 7 with a sequence number.
  if (!in.ok()) return;
  if (!session.confirmed) session.confirmed = now_;

  Request request{session, path, packet, in, key, sequence};
  if (handler.key == Key::kAvatar) request.avatar = OwnAvatar(session, key);
  // A redirect is not remembered, so the same request sent again to the second port is carried out
  // there. At that port the condition is false, which prevents a loop.
  if (script_.redirected.contains(handler.type) && path.server.port != ports_.second) {
    Redirect(handler, request);
  } else if (const Bytes* earlier = numbered ? session.recent.Find(sequence, packet) : nullptr) {
    request.answer = *earlier;
  } else {
    Handle(handler, request);
    // Empty answers are remembered too; a repeat of such a request is then recognised and stays
    // unanswered.
    if (numbered) session.recent.Remember(sequence, packet, request.answer, now_);
  }
  if (!request.answer.empty()) outlet_.Send(path, request.answer);
  // Set only by a handler that has just run, so a repeat gets its answer again but not what
  // followed it.
  if (request.afterwards) request.afterwards();
}

void Community::Handle(const Handler& handler, Request& request) {
  if (handler.key == Key::kSession && request.key != request.session.id) {
    return request.Refuse(Refusal::kNoSession);
  }
  if (handler.key == Key::kAvatar && !request.avatar) {
    // Refusing a late keep-alive of the last scene would make the client stop that of its present one.
    if (handler.numbered == Numbered::kYes) request.Refuse(Refusal::kNoScene);
    return;
  }
  // Keep-alives have no method, because Receive has already noted the time.
  if (handler.handle) (this->*handler.handle)(request);
}

void Community::Redirect(const Handler& handler, Request& request) {
  const Address second{request.path.server.host, ports_.second};
  // A client moves its route for group text along with these two.
  if (request.avatar && (handler.type == kSceneAlive || handler.type == kGroupStart)) {
    request.avatar->groupPath.server = second;
  }
  request.answer = request.Head(kRedirect).u8(handler.type).address(second).data();
}

void Community::OnEnvelope(Session& session, const Path& path, BytesView packet) {
  Reader in(packet.substr(1));
  const std::uint16_t sequence = in.u16();
  in.u8();  // the hold flag concerns only the sender
  const BytesView message = in.rest();
  if (!in.ok()) return;
  // Repeats are acknowledged as well, since the sender repeats an envelope when the first
  // acknowledgement was lost.
  outlet_.Send(path, Writer().u8(kAck).u16(sequence).data());

  // Only the head tells a repeat: a line that offers a file is rewritten for each resend.
  const BytesView head = packet.substr(0, sizeof(PacketType) + sizeof sequence);
  if (session.recent.Find(sequence, head)) return;
  session.recent.Remember(sequence, head, {}, now_);
  // Envelopes to the bots' port are acknowledged but go no further.
  if (path.server.port == ports_.bots) return;

  Reader body(message);
  const std::uint8_t type = body.u8();
  Avatar* sender = OwnAvatar(session, body.u32());
  // A client can speak only through an avatar of its own session.
  if (!sender) return;
  if (type == kGroupData) {
    const Id group = body.u32();
    OnGroupData(*sender, group, body.rest());
  } else if (type == kOldPublicText) {
    // This older form names no group, so the text goes to the public group of the sender's scene.
    OnGroupData(*sender, sender->scene->publicGroup, body.rest());
  } else if (type == kRelay) {
    // A relay gets the whole message, head included, while group data is passed on without it.
    OnRelay(*sender, message);
  }
}

void Community::Advance(Ticks now) {
  now_ = now;
  TendSessions();
  for (auto& [id, scene] : scenes_) {
    AnnounceArrivals(scene);
    for (auto& [groupId, group] : scene.groups) AnnounceMembers(group);
    AnnounceDepartures(scene);
    TellNeighbours(scene, script_.version, outlet_, now);
  }
  // Cleared after the loop, so that the flag is not lost before the last scene has been announced.
  totalsChanged_ = false;
}

void Community::Post(Session& session, const Path& path, SharedBytes message, Courier::Order order) {
  session.courier.Post(path, std::move(message), order, now_);
}

// The parts travel in envelopes, because a client that has one part never asks for the others again.
void Community::PostList(const Request& request, const Writer& head, const std::vector<Bytes>& entries) {
  // Four bytes for the total and one for the number of entries in this part.
  constexpr std::size_t kCountsSize = 5;
  std::size_t next = 0;
  // The body runs at least once, so that an empty list is still answered, with a total of 0.
  do {
    Writer body;
    std::size_t count = 0;
    // An entry is never split, and each must fit into a part by itself, since `next` advances only
    // when one is taken.
    while (next < entries.size() && count < kMaxEntries &&
           head.size() + kCountsSize + body.size() + entries[next].size() <= kMaxEnveloped) {
      body.bytes(entries[next++]);
      ++count;
    }
    // Every part repeats the total: if 4 entries fit, a list of 10 goes out as 4, 4 and 2, each
    // marked with 10.
    Post(request.session, request.path, Share(Writer(head).u32(entries.size()).u8(count).bytes(body.data())));
  } while (next < entries.size());
}

Avatar* Community::OwnAvatar(const Session& session, Id id) {
  // The session's own set is asked first, so another member's ID gives null. Each ID in that set
  // must also be in avatars_, or at() throws.
  return session.avatars.contains(id) ? &avatars_.at(id) : nullptr;
}

}  // namespace korvo::server
