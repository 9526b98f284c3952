#pragma once

#include <functional>
#include <unordered_map>

#include "server/community/model.h"
#include "server/community/object_service.h"
#include "server/script.h"
#include "server/wire/chat_text.h"

namespace korvo::server {

/** The UDP ports at which the community is asked. */
struct Ports {
  std::uint16_t main = 0;
  /** Where scripted redirects lead. */
  std::uint16_t second = 0;
  /** The address of every bot. At the main port a whisper to a bot could not be told from group text. */
  std::uint16_t bots = 0;
};

/** Sessions, scenes, avatars and groups: all of the server that needs neither a socket nor a clock. */
class Community {
 public:
  Community(Catalog catalog, const Script& script, Outlet& outlet, Ports ports);

  /** Handles one datagram, whatever it holds. */
  void Receive(const Path& path, BytesView packet, Ticks now);
  /** Sends the notices that have gathered, resends envelopes and ends silent sessions. */
  void Advance(Ticks now);
  /** Ends the session at this address, if there is one. */
  void Disconnect(Address member);

  bool HasSessionAt(Address member) const { return sessions_.contains(KeyOf(member)); }
  const Avatar* FindAvatar(Id id) const { return FindIn(avatars_, id); }

  /** Tells every client that its session is gone, as a restarted server would. */
  void DropAllSessions();
  void SendHubMessage(HubKind kind, std::string_view text);

  /** Puts a bot into the place that it names, and into that place's public chat. */
  Id AddBot(const BotEntry& bot);
  void MoveBot(Id bot, const Pose& pose);
  /** Sends a group any text under any avatar, unfiltered, to that avatar as well. `type` is kGroupData or
   *  kGroupHistory. */
  void SayAs(Id sender, std::string_view topic, std::string_view text, PacketType type = kGroupData);

  /** These act on the group of that topic in the member's scene, and fail if the member is not in it. */
  bool StartModeration(Id moderator, std::string_view topic);
  bool EndModeration(Id member, std::string_view topic);
  bool SetStar(Id member, std::string_view topic, bool star);

 private:
  /** A packet of a member who is logged in, read up to the end of its head. */
  struct Request {
    Session& session;
    const Path& path;
    BytesView packet;
    Reader& in;
    Id key;
    std::uint16_t sequence;
    /** The avatar that the key names, for packets that are about a scene. */
    Avatar* avatar = nullptr;
    /** Sent bare once the request is handled, and again for every repeat. */
    Bytes answer = {};
    /** What must follow the answer. */
    std::function<void()> afterwards = {};

    void Refuse(Refusal refusal);
    Writer Head(PacketType type) const { return Writer().u8(type).u32(key).u16(sequence); }
  };
  struct Handler;

  // community.cpp
  static const Handler* HandlerFor(PacketType type);
  void Dispatch(const Handler& handler, Session& session, const Path& path, BytesView packet);
  void Handle(const Handler& handler, Request& request);
  void Redirect(const Handler& handler, Request& request);
  void OnEnvelope(Session& session, const Path& path, BytesView packet);
  void Post(Session& session, const Path& path, SharedBytes message,
            Courier::Order order = Courier::Order::kAny);
  void PostList(const Request& request, const Writer& head, const std::vector<Bytes>& entries);
  Avatar* OwnAvatar(const Session& session, Id id);
  Id NewId() { return ++lastId_; }

  // community_sessions.cpp
  void OnLogin(const Path& path, BytesView packet);
  void OnVersionQuery(const Path& path, BytesView packet);
  void OnClose(const Path& path, BytesView packet);
  void OnAuthUrl(Request& request);
  void TendSessions();
  bool ClaimName(Session& claimant, std::string_view name);
  void EndSession(Session& session);

  // community_scenes.cpp
  Scene& CreateScene(const PlaceEntry& place);
  Scene* FindScene(std::string_view title);
  std::optional<Refusal> Admit(const Session& session, const Scene* scene, const Avatar& avatar) const;
  const Avatar* NameHolder(const Session& session, std::string_view name) const;
  Avatar& Enter(Scene& scene, Avatar avatar);
  Avatar& EnterBot(Scene& scene, const BotEntry& bot);
  void Leave(Avatar& avatar);
  void OnOpenScene(Request& request);
  void OnRequest(Request& request);
  void AnswerSceneList(Request& request, Subject subject);
  void AnswerSceneUrl(Request& request);

  // community_avatars.cpp
  /** The avatar through which a session is in a scene: members learn only of scenes that they have entered.
   */
  Avatar* Visitor(const Session& session, Id scene);
  Address AddressOf(const Avatar& avatar, const Path& asked) const;
  Bytes ListEntry(const Avatar& avatar, const Path& asked) const;
  void AnswerAvatarList(Request& request);
  void AnswerAttributes(Request& request);
  void OnAttributes(Request& request);
  void OnStateRequest(Request& request);
  void OnState(Request& request);
  void OnPosition(Request& request);
  Writer AvatarNoticeHead(const Scene& scene) const;
  void AnnounceArrivals(Scene& scene);
  void AnnounceDepartures(Scene& scene);
  void TellScene(const Scene& scene, Id except, const Writer& notice,
                 Courier::Order order = Courier::Order::kAny);

  // community_groups.cpp
  Group& CreateGroup(Scene& scene, const GroupEntry& entry);
  Group* GroupAround(Id avatar, std::string_view topic);
  void OnGroupStart(Request& request);
  void OnGroupQuery(Request& request);
  void OnMembership(Request& request);
  void JoinGroup(Group& group, Avatar& avatar);
  void LeaveGroup(Group& group, Avatar& avatar);
  void AnnounceMembers(Group& group);

  // community_chat.cpp
  void OnGroupData(Avatar& sender, Id groupId, BytesView data);
  void OnRelay(const Avatar& sender, BytesView message);
  void PassOn(Group& group, Id sender, BytesView data, PacketType type = kGroupData);
  void Tell(const Avatar& listener, const Group& group, Id sender, BytesView data,
            PacketType type = kGroupData, Courier::Order order = Courier::Order::kAny);
  void Welcome(const Group& group, const Avatar& newcomer);
  void ServeObjects(const Avatar& asker, BytesView request);
  void Deliver(const std::vector<ObjectService::Message>& messages);

  // community_moderation.cpp
  void BeginModerating(Group& group, const Avatar& moderator);
  void StopModerating(Group& group);
  void ModerateNewcomer(Group& group, const Avatar& newcomer);
  void ChangeStar(Group& group, const Avatar& member, bool star);
  bool DivertToModerator(const Group& group, const Avatar& sender, const ChatText& text);
  void TellModeration(const Avatar& listener, const Group& group, std::string_view event);

  const Catalog catalog_;
  const Script& script_;
  Outlet& outlet_;
  const Ports ports_;
  ObjectService objects_;

  std::unordered_map<std::uint64_t, Session> sessions_;
  std::map<Id, Scene> scenes_;
  std::map<Id, Avatar> avatars_;
  Id lastId_ = 0;
  Ticks now_ = 0;
  Ticks nextTending_ = 0;
  bool totalsChanged_ = false;
  /** Clients take a hub message only under the time stamp of their version query, or 0 if they sent none. */
  std::uint32_t versionStamp_ = 0;
};

/** A kError packet that refuses `packet`. */
Bytes RefusalOf(BytesView packet, Refusal refusal);

}  // namespace korvo::server
