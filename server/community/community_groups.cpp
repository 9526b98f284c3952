/*
 * Keeps the discussion groups of a scene: starting, listing, joining and leaving them, and telling
 * members of each other's coming and going. Requests are answered first, and the change itself
 * waits in request.afterwards. JoinGroup and LeaveGroup record who came or went in the group's
 * turnover, which AnnounceMembers later turns into notices. A group that its last member leaves is
 * removed, unless it is the scene's public group or marked persistent.
 */
#include <algorithm>
#include <span>
#include <utility>

#include "server/community/community.h"

namespace korvo::server {
namespace {

constexpr std::size_t kMaxGroupsPerScene = 1'000;

// Topics are compared exactly, case included. Within a scene a topic serves as a key, since
// OnGroupStart creates a group only when this finds none.
Group* GroupWithTopic(Scene& scene, std::string_view topic) {
  for (auto& [id, group] : scene.groups) {
    if (group.entry.topic == topic) return &group;
  }
  return nullptr;
}

std::vector<Bytes> GroupListEntries(const Scene& scene) {
  std::vector<Bytes> entries;
  for (const auto& [id, group] : scene.groups) {
    entries.push_back(
        Writer().u32(id).u32(group.entry.access).u32(group.members.size()).text(group.entry.topic).data());
  }
  return entries;
}

std::vector<Bytes> MemberListEntries(const Group& group) {
  std::vector<Bytes> entries;
  for (const auto& [id, member] : group.members) entries.push_back(Writer().u32(id).u32(0).data());
  return entries;
}

Bytes Description(const Group& group) {
  Writer out;
  out.u32(group.id).u32(group.entry.access).u32(0).u32(0).u32(0).u32(group.members.size()).u32(0).u32(0);
  return out.text(group.entry.topic).text(group.entry.description).data();
}

// Shortens the caller's span by what it returns. From 100 ids taken 40 at a time come 40, 40 and
// 20, then an empty span; the min matters because first() must not be asked for more than there
// is.
std::span<const Id> TakeFront(std::span<const Id>& ids, std::size_t most) {
  const std::span<const Id> front = ids.first(std::min(most, ids.size()));
  ids = ids.subspan(front.size());
  return front;
}

std::vector<SharedBytes> MemberNotices(const Group& group, std::span<const Id> came,
                                       std::span<const Id> went) {
  constexpr std::size_t kPerNotice = 40;
  std::vector<SharedBytes> notices;
  // Goes on until both lists are used up, the shorter one giving empty parts towards the end. With
  // 90 who came and 50 who went, the notices hold 40 and 40, 40 and 10, then 10 and 0. Two empty
  // lists give no notice at all.
  while (!came.empty() || !went.empty()) {
    const std::span<const Id> joined = TakeFront(came, kPerNotice);
    const std::span<const Id> left = TakeFront(went, kPerNotice);
    Writer notice;
    notice.u8(kGroupMembers).u32(0).u32(group.id).u32(0).u8(joined.size());
    for (const Id id : joined) notice.u32(id).u32(0);
    notice.u8(left.size());
    for (const Id id : left) notice.u32(id);
    notices.push_back(Share(notice));
  }
  return notices;
}

}  // namespace

// The group is filled in where it lies in scene.groups, so the reference ends when LeaveGroup
// erases it.
Group& Community::CreateGroup(Scene& scene, const GroupEntry& entry) {
  const Id id = NewId();
  Group& group = scene.groups[id];
  group.id = id;
  group.entry = entry;
  return group;
}

Group* Community::GroupAround(Id avatar, std::string_view topic) {
  const Avatar* found = FindAvatar(avatar);
  return found ? GroupWithTopic(*found->scene, topic) : nullptr;
}

void Community::OnGroupStart(Request& request) {
  const std::uint32_t access = request.in.u32();
  const std::string topic(UpToNul(request.in.text()));
  const std::string description(UpToNul(request.in.text()));
  if (!request.in.ok() || topic.empty()) return request.Refuse(Refusal::kFailed);

  Avatar* starter = request.avatar;
  Scene& scene = *starter->scene;
  // Starting a topic that exists leads into the existing group, so a client that repeats its
  // request gets the same id and no second group.
  Group* group = GroupWithTopic(scene, topic);
  const bool isNew = !group;
  // The limit applies to new topics only; groups that exist can still be entered when it is
  // reached.
  if (isNew && scene.groups.size() >= kMaxGroupsPerScene) return request.Refuse(Refusal::kOutOfResources);
  if (isNew) group = &CreateGroup(scene, {.topic = topic, .description = description, .access = access});

  // Tells the starter whether the group had been started before: 0 for the first to start it, 1
  // from then on. Listed groups other than the public one are marked as started when the scene is
  // created, so even their first visitor gets 1.
  const bool existed = std::exchange(group->started, true);
  request.answer = request.Head(kGroupStartReply).u32(group->id).u32(existed).u32(access).text(topic).data();
  // Holds plain pointers to the group and the avatar, so it has to run before either can be
  // erased.
  request.afterwards = [this, group, starter, isNew] {
    // Not to the starter: had the reply been lost, it would take the announcement for a second group.
    if (isNew) {
      Writer notice;
      notice.u8(kGroupNew).u32(starter->scene->id).u32(starter->id).u32(group->id).u32(group->entry.access);
      TellScene(*starter->scene, starter->id, notice.text(group->entry.topic).text(group->entry.description));
    }
    JoinGroup(*group, *starter);
  };
}

void Community::OnGroupQuery(Request& request) {
  const Scene& scene = *request.avatar->scene;
  const std::uint8_t subject = request.in.u8();
  Writer head = request.Head(kGroupInfo).u8(subject);
  if (subject == kGroupList) return PostList(request, head, GroupListEntries(scene));

  // Looked up among the groups of the asker's own scene, so the id of a group elsewhere is not
  // found.
  const Group* group = FindIn(scene.groups, request.in.u32());
  if (!group) return request.Refuse(Refusal::kNotFound);
  if (subject == kMemberList) return PostList(request, head.u32(group->id), MemberListEntries(*group));
  if (subject != kGroupDescription) return request.Refuse(Refusal::kFailed);
  request.answer = head.bytes(Description(*group)).data();
}

void Community::OnMembership(Request& request) {
  const std::uint8_t subject = request.in.u8();
  const Id id = request.in.u32();
  const std::uint32_t access = request.in.u32();
  if (!request.in.ok() || subject != kMembership) return request.Refuse(Refusal::kFailed);

  Avatar* avatar = request.avatar;
  Group* group = FindIn(avatar->scene->groups, id);
  // Access 0 asks to leave, any other value to join.
  const bool joins = access != 0;
  if (joins && !group) return request.Refuse(Refusal::kNotFound);
  request.answer = request.Head(kGroupInfoAck).u8(subject).u32(id).u32(access).data();
  // Leaving a group that no longer exists is acknowledged like any other leave, since the outcome
  // is the one asked for.
  if (!group) return;
  request.afterwards = [this, group, avatar, joins] {
    joins ? JoinGroup(*group, *avatar) : LeaveGroup(*group, *avatar);
  };
}

void Community::JoinGroup(Group& group, Avatar& avatar) {
  // A second join stops here, so a repeated request brings no second announcement and no second
  // welcome.
  if (!group.members.emplace(avatar.id, &avatar).second) return;
  group.turnover.Came(avatar.id);
  // Bots must not go further: ModerateNewcomer may read the password of the newcomer's session.
  if (!avatar.session) return;
  Welcome(group, avatar);
  ModerateNewcomer(group, avatar);
}

// May destroy the group, so the caller must not touch it afterwards and must have moved any
// iterator past it. Leaving a group one is not in changes nothing.
void Community::LeaveGroup(Group& group, Avatar& avatar) {
  if (group.members.erase(avatar.id) == 0) return;
  group.turnover.Went(avatar.id);
  group.stars.erase(avatar.id);
  // The avatar is out of the member list by now, so only those who stay are told that moderation
  // has ended.
  if (group.moderator == avatar.id) StopModerating(group);

  Scene& scene = *avatar.scene;
  if (!group.members.empty() || group.id == scene.publicGroup || (group.entry.access & kAccessPersistent))
    return;
  TellScene(scene, 0, Writer().u8(kGroupGone).u32(scene.id).u32(avatar.id).u32(group.id),
            Courier::Order::kFarewell);
  // Erases by a copy of the id, because group.id itself is destroyed with the group.
  scene.groups.erase(Id{group.id});
}

void Community::AnnounceMembers(Group& group) {
  if (group.turnover.empty()) return;
  // Taken out before anything is sent, so that each change is announced once.
  const Turnover turnover = std::exchange(group.turnover, {});
  // Only a batch of pure departures goes out as a farewell; one arrival in it makes the whole
  // batch ordinary.
  const auto order = turnover.came.empty() ? Courier::Order::kFarewell : Courier::Order::kAny;
  const auto tell = [&](const Avatar& member, const std::vector<SharedBytes>& notices) {
    for (const SharedBytes& notice : notices) Post(*member.session, member.groupPath, notice, order);
  };

  // A newcomer hears only of those who came after it; it asks for the member list to learn of the others.
  for (std::size_t i = 0; i < turnover.came.size(); ++i) {
    // If A, B and C came in this order, A hears of B and C, B of C, and C of no arrival; all three
    // hear who went. The at() relies on the arrivals still being members.
    const Avatar& newcomer = *group.members.at(turnover.came[i]);
    if (newcomer.session)
      tell(newcomer, MemberNotices(group, std::span(turnover.came).subspan(i + 1), turnover.went));
  }
  const std::set<Id> newcomers(turnover.came.begin(), turnover.came.end());
  // Built once for all older members, who get the complete lists. Newcomers are left out below,
  // having had their own notices above.
  const std::vector<SharedBytes> notices = MemberNotices(group, turnover.came, turnover.went);
  for (const auto& [id, member] : group.members) {
    if (member->session && !newcomers.contains(id)) tell(*member, notices);
  }
}

}  // namespace korvo::server
