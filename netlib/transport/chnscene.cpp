#include "netlib/transport/chnscene.h"

#include <utility>

#include "netlib/transport/chibuild.h"
#include "netlib/transport/chnsession.h"

namespace korvo {
namespace {

uint32_t MissingFrom(const chnavAvatar& avatar) {
  return (avatar.nickname.empty() ? kAskedNickname : 0) |
         (avatar.attributesKnown() ? 0 : kAskedAttributeWord) |
         (avatar.clientVersion == 0 ? kAskedVersion : 0) | (avatar.address.host == 0 ? kAskedAddress : 0);
}

}  // namespace

chnavAvatar* chnsessScene::Find(uint32_t avatarId) {
  if (avatarId == own.id) return &own;
  const auto found = avatars.find(avatarId);
  return found != avatars.end() ? &found->second : nullptr;
}

chnavAvatar* chnsessScene::FindAndComplete(uint32_t avatarId) {
  chnavAvatar* avatar = Find(avatarId);
  if (avatar == nullptr || avatar == &own) return avatar;
  if (const uint32_t unasked = MissingFrom(*avatar) & ~avatar->requests) {
    chibuildAvatarRequest(*this, *avatar, unasked);
  }
  return avatar;
}

chnavAvatar* chnsessScene::FindByAddress(os::Address address) {
  if (address.host == 0 || address.port == 0 || address == own.address) return nullptr;
  const chnavAvatar* closest = nullptr;
  for (const auto& [avatarId, avatar] : avatars) {
    if (avatar.address != address) continue;
    if (closest == nullptr || avatar.acquaintance < closest->acquaintance) closest = &avatar;
  }
  return closest != nullptr ? FindAndComplete(closest->id) : nullptr;
}

chnavAvatar& chnsessScene::Add(uint32_t avatarId, chnavClass acquaintance) {
  chnavAvatar& avatar = avatars[avatarId];
  avatar.id = avatarId;
  avatar.acquaintance = acquaintance;
  return avatar;
}

chnavAvatar& chnsessScene::Learn(uint32_t avatarId, chnavClass acquaintance, uint32_t requests) {
  chnavAvatar& avatar = Add(avatarId, acquaintance);
  chibuildAvatarRequest(*this, avatar, requests);
  return avatar;
}

void chnsessScene::Remove(const chnavAvatar& avatar, uint32_t sceneAvatarCount) {
  if (&avatar == &own) return;
  PostGone(avatar, sceneAvatarCount);
  avatars.erase(uint32_t{avatar.id});
}

void chnsessScene::TakePartInGroups() {
  hasGroups = true;
  chibuildSceneAlive(*this);
}

chnAvatarRef chnsessScene::RefTo(const chnavAvatar& avatar) const {
  return {session.handle, avatar.handle, id, avatar.id};
}

void chnsessScene::Announce(chnavAvatar& avatar, uint32_t sceneAvatarCount) {
  avatar.announced = true;
  session.Post(CHNEVT_AVATAR_NEW,
               chnAvatarNew{RefTo(avatar), avatar.address.host, sceneAvatarCount, avatar.nickname});
  PostHeldMemberships(avatar);
}

void chnsessScene::PostHeldMemberships(chnavAvatar& avatar) {
  for (const chnavAvatar::Membership& held : std::exchange(avatar.heldMemberships, {})) {
    session.Post(CHNEVT_GROUP_MEMBERS,
                 chnGroupMember{session.handle, held.groupId, avatar.id, held.thirdWord, true});
  }
}

void chnsessScene::PostGone(const chnavAvatar& avatar, uint32_t sceneAvatarCount) {
  session.Post(CHNEVT_AVATAR_GONE, chnAvatarGone{RefTo(avatar), sceneAvatarCount});
}

void chnsessScene::PostPose(chnEvtId event, const chnavAvatar& avatar) {
  session.Post(event, chnAvatarPose{RefTo(avatar), 0, chnavFromWire(avatar.pose)});
}

void chnsessScene::PostPosition(const chnavAvatar& avatar, CSHandle context, int32_t error) {
  session.Post(CHNEVT_POSITION,
               chnAvatarPose{{session.handle, context, id, avatar.id}, error, chnavFromWire(avatar.pose)});
}

void chnsessScene::PostBytes(chnEvtId event, const chnavAvatar& avatar, std::string bytes, int32_t error) {
  session.Post(event, chnAvatarBytes{RefTo(avatar), error, std::move(bytes)});
}

void chnsessScene::PostAddress(const chnavAvatar& avatar, int32_t error) {
  session.Post(CHNEVT_IP_ADDRESS, chnAvatarAddress{RefTo(avatar), error, avatar.address.host});
}

}  // namespace korvo
