/*
 * Carries what avatars say to a group or to each other, and what the server says to them in a
 * group's name. A line for a group passes the membership test, the object service and the
 * moderator before it reaches the other members and the history. JoinGroup has Welcome replay that
 * history to a newcomer, and the object service's messages come back through Deliver. Bots have no
 * session, so nothing is posted to them.
 */
#include "platform/os/strings.h"
#include "server/community/community.h"

namespace korvo::server {
namespace {

Writer GroupMessage(PacketType type, Id sender, Id group, BytesView data) {
  return Writer().u8(type).u32(sender).u32(group).bytes(data);
}

// The sender's name is checked here because the receiver cannot: to it, the message comes from the server.
bool MayBeRelayed(BytesView message, Id sender) {
  Reader in(message);
  const std::uint8_t type = in.u8();
  if (in.u32() != sender) return false;
  if (type == kPeerSignal || type == kPeerData) return true;
  // Steps over the group id, which stands between the sender and the data in the form GroupMessage
  // writes.
  in.u32();
  return type == kGroupData && !ChatText::Split(in.rest()).IsServersOwn();
}

}  // namespace

void Community::OnGroupData(Avatar& sender, Id groupId, BytesView data) {
  Scene& scene = *sender.scene;
  Group* group = FindIn(scene.groups, groupId);
  if (!group || !group->members.contains(sender.id)) return;

  const ChatText text = ChatText::Split(data);
  if (text.IsServersOwn()) return;
  // Tested before moderation, so objects keep working in a moderated public group. Such a request
  // is neither passed on nor remembered; in a scene without an object bot it is treated like any
  // other data.
  if (text.command == kObjectRequest && scene.objectBot != 0 && groupId == scene.publicGroup) {
    return ServeObjects(sender, text.payload);
  }
  if (DivertToModerator(*group, sender, text)) return;

  PassOn(*group, sender.id, data);
  // Data without visible text reaches the present members but is not replayed to later ones. A
  // line diverted to the moderator never gets this far, so it stays out of the history too.
  if (text.visible.empty()) return;
  group->history.push_back({sender.id, Bytes(data)});
  // Lines are added one at a time, so dropping one is enough. With historyLines at 0 the new line
  // goes at once.
  if (group->history.size() > catalog_.historyLines) group->history.pop_front();
}

void Community::OnRelay(const Avatar& sender, BytesView message) {
  // After the type byte come one id that is passed over, the receiver's id and the inner message.
  // The receiver gets the whole packet, header included.
  Reader in(message.substr(1));
  in.u32();
  Avatar* const* found = FindIn(sender.scene->avatars, in.u32());
  if (!found || !(*found)->session || *found == &sender || !MayBeRelayed(in.rest(), sender.id)) return;
  // In turn, because a piece that overtakes another ruins their message.
  Post(*(*found)->session, (*found)->path, Share(Writer().bytes(message)), Courier::Order::kInTurn);
}

// Never back to the sender, whose client shows the line when it is acknowledged.
void Community::PassOn(Group& group, Id sender, BytesView data, PacketType type) {
  const SharedBytes message = Share(GroupMessage(type, sender, group.id, data));
  for (const auto& [id, member] : group.members) {
    if (member->session && id != sender) Post(*member->session, member->groupPath, message);
  }
}

void Community::Tell(const Avatar& listener, const Group& group, Id sender, BytesView data, PacketType type,
                     Courier::Order order) {
  if (!listener.session) return;
  Post(*listener.session, listener.groupPath, Share(GroupMessage(type, sender, group.id, data)), order);
}

// Unlike PassOn this leaves nobody out, so the sender hears its own line. It also goes round the
// moderator and the history.
void Community::SayAs(Id sender, std::string_view topic, std::string_view text, PacketType type) {
  const Group* group = GroupAround(sender, topic);
  if (!group) return;
  for (const auto& [id, member] : group->members) Tell(*member, *group, sender, Bytes(text) + '\0', type);
}

// Runs when the newcomer is already a member. Its own earlier lines are left out.
void Community::Welcome(const Group& group, const Avatar& newcomer) {
  const Scene& scene = *newcomer.scene;
  // A client shows no line whose sender it cannot look up.
  for (const HistoryLine& line : group.history) {
    if (line.sender != newcomer.id && scene.avatars.contains(line.sender)) {
      Tell(newcomer, group, line.sender, line.data, kGroupHistory);
    }
  }
  if (scene.BotCount() == 0) return;
  for (const auto& [id, member] : group.members) {
    // The greeting "Hello %1" reaches a newcomer named Ann as "Hello Ann", spoken by the member
    // that holds it.
    if (!member->greeting.empty())
      Tell(newcomer, group, id, Replaced(member->greeting, "%1", newcomer.Name()) + '\0');
  }
}

void Community::ServeObjects(const Avatar& asker, BytesView request) {
  // Gives the object service the session behind an avatar, or 0 for a bot or for an id outside the
  // asker's scene. It refers to the asker and must not be kept beyond the call to Serve.
  const auto ownerOf = [&](Id avatar) -> Id {
    Avatar* const* found = FindIn(asker.scene->avatars, avatar);
    return found && (*found)->session ? (*found)->session->id : 0;
  };
  Deliver(objects_.Serve({asker.session->id, asker.scene->place.title, ownerOf}, request));
}

void Community::Deliver(const std::vector<ObjectService::Message>& messages) {
  for (const ObjectService::Message& message : messages) {
    Scene* scene = FindScene(message.place);
    // Messages name their place by title, and the place may have closed in the meantime.
    if (!scene) continue;
    const auto order = message.inTurn ? Courier::Order::kInTurn : Courier::Order::kAny;
    for (const auto& [id, member] : scene->Public().members) {
      // An only of 0 addresses every member of the public group, any other value the one session
      // with that id.
      if (!member->session || (message.only != 0 && message.only != member->session->id)) continue;
      for (const std::string& text : message.textsFor(member->session->id, member->session->path.server)) {
        Tell(*member, scene->Public(), scene->objectBot, WithCommand({}, kObjectMessage, text), kGroupData,
             order);
      }
    }
  }
}

}  // namespace korvo::server
