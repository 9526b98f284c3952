/*
 * Runs moderated groups, in which lines from members who are not stars go to the moderator instead
 * of to everyone. Moderation begins by a call or when the appointed moderator joins, and ends by a
 * call or when the moderator leaves. A group's moderator of 0 means it is not moderated, and the
 * stars are kept only while it is. OnGroupData asks DivertToModerator about a line before passing
 * it on.
 */
#include <algorithm>

#include "server/community/community.h"

namespace korvo::server {
namespace {

// Payloads of kModeration, which the server sends.
constexpr std::string_view kStarted = "0";
constexpr std::string_view kEnded = "1";
constexpr std::string_view kIsStar = "2";
constexpr std::string_view kIsNoStar = "3";

// Payloads of kModerated, which members send.
constexpr std::string_view kForModerator = "0";
constexpr std::string_view kWindowOpened = "1";

// An entry without a moderator appoints nobody, not even a member without a name. The session is
// read only when the entry has a password, and then it must not be null.
bool IsAppointedModerator(const GroupEntry& entry, const Avatar& member) {
  return !entry.moderator.empty() && entry.moderator == member.Name() &&
         (entry.password.empty() || entry.password == member.session->password);
}

bool IsAppointedStar(const GroupEntry& entry, const Avatar& member) {
  return std::find(entry.stars.begin(), entry.stars.end(), member.Name()) != entry.stars.end();
}

}  // namespace

bool Community::StartModeration(Id moderator, std::string_view topic) {
  Group* group = GroupAround(moderator, topic);
  // A group has one moderator at a time; the present moderation must end before another can begin.
  if (!group || !group->members.contains(moderator) || group->moderator != 0) return false;
  BeginModerating(*group, *group->members.at(moderator));
  return true;
}

bool Community::EndModeration(Id member, std::string_view topic) {
  Group* group = GroupAround(member, topic);
  // The member only serves to find the group and need not be its moderator.
  if (!group || !group->members.contains(member) || group->moderator == 0) return false;
  StopModerating(*group);
  return true;
}

bool Community::SetStar(Id member, std::string_view topic, bool star) {
  Group* group = GroupAround(member, topic);
  if (!group || !group->members.contains(member) || group->moderator == 0) return false;
  // Succeeds even if the member already has that standing; ChangeStar then sends nothing.
  ChangeStar(*group, *group->members.at(member), star);
  return true;
}

void Community::BeginModerating(Group& group, const Avatar& moderator) {
  // Set before the loop, because ModerateNewcomer takes a group whose moderator is 0 for an
  // unmoderated one and would neither tell the members nor make stars.
  group.moderator = moderator.id;
  for (const auto& [id, member] : group.members) ModerateNewcomer(group, *member);
}

void Community::StopModerating(Group& group) {
  // Members are told before the moderator is cleared, since the message goes out under the
  // moderator's id.
  for (const auto& [id, member] : group.members) TellModeration(*member, group, kEnded);
  group.moderator = 0;
  group.stars.clear();
}

void Community::ModerateNewcomer(Group& group, const Avatar& newcomer) {
  if (group.moderator == 0) {
    if (IsAppointedModerator(group.entry, newcomer)) BeginModerating(group, newcomer);
    // The newcomer needs nothing more here: as a member, it was reached by the loop in
    // BeginModerating.
    return;
  }
  TellModeration(newcomer, group, kStarted);
  // Unless it is a star, the moderator's own client would address its lines to the moderator.
  if (newcomer.id == group.moderator || IsAppointedStar(group.entry, newcomer))
    ChangeStar(group, newcomer, true);
}

void Community::ChangeStar(Group& group, const Avatar& member, bool star) {
  // Both insert and erase report whether anything changed, so a member is not told twice of the
  // same standing.
  const bool changed = star ? group.stars.insert(member.id).second : group.stars.erase(member.id) != 0;
  if (changed) TellModeration(member, group, star ? kIsStar : kIsNoStar);
}

// True means that the line is dealt with and must not be passed on to the group.
bool Community::DivertToModerator(const Group& group, const Avatar& sender, const ChatText& text) {
  if (group.moderator == 0) return false;
  // A client drops what reaches a group before its window is open.
  if (text.command == kModerated && text.payload == kWindowOpened) TellModeration(sender, group, kStarted);

  const bool tagged = text.command == kModerated && text.payload == kForModerator;
  // A plain "hello" from a star goes to everyone, the same line from another member to the
  // moderator. A line tagged for the moderator is diverted even when a star sends it.
  if (!tagged && (text.visible.empty() || group.stars.contains(sender.id))) return false;
  if (sender.id != group.moderator) {
    // The moderator is sure to be a member, as LeaveGroup ends moderation when the moderator goes.
    Tell(*group.members.at(group.moderator), group, sender.id,
         WithCommand(text.visible, kModerated, kForModerator));
  }
  return true;
}

// As group text under the moderator's avatar, even for one member: clients refuse it as a whisper.
void Community::TellModeration(const Avatar& listener, const Group& group, std::string_view event) {
  Tell(listener, group, group.moderator, WithCommand({}, kModeration, event), kGroupData,
       Courier::Order::kInTurn);
}

}  // namespace korvo::server
