/*
 * Finds, adds and removes the avatars of one scene, and asks the server for what is unknown of
 * them. The own avatar sits outside the map, so the lookups test for it separately and removal
 * leaves it alone. The search by address ends in the search by id, which does the asking.
 */
#include "netlib/transport/chnscene.h"

#include "netlib/transport/chibuild.h"
#include "netlib/transport/chnpost.h"

namespace korvo {
namespace {

// Tested one by one, for most avatars lack nothing.
uint32_t MissingFrom(const chnavAvatar& avatar) {
  uint32_t missing = 0;
  if (avatar.nickname.empty()) missing |= kAskedNickname;
  if (!avatar.attributesKnown()) missing |= kAskedAttributeWord;
  if (avatar.clientVersion == 0) missing |= kAskedVersion;
  if (avatar.address.host == 0) missing |= kAskedAddress;
  return missing;
}

}  // namespace

chnavAvatar* chnavFindAvatar(chnsessScene& scene, uint32_t avatarId, chnavAsk ask) {
  if (avatarId == scene.own.id) return &scene.own;
  const auto found = scene.avatars.find(avatarId);
  if (found == scene.avatars.end()) return nullptr;
  chnavAvatar& avatar = found->second;
  // Leaves out what was already requested: with nickname and address missing and the nickname
  // noted in requests, just the address is asked for.
  const uint32_t unasked = ask == kAskForMissing ? MissingFrom(avatar) & ~avatar.requests : 0;
  if (unasked != 0) chibuildAvatarRequest(scene, avatar, unasked);
  return &avatar;
}

chnavAvatar* chnavFindAvatarByAddress(chnsessScene& scene, os::Address address) {
  if (address.host == 0 || address.port == 0 || address == scene.own.address) return nullptr;
  const chnavAvatar* closest = nullptr;
  for (const auto& [avatarId, avatar] : scene.avatars) {
    if (avatar.address != address) continue;
    // Several avatars may share an address; the lowest acquaintance value wins.
    if (closest == nullptr || avatar.acquaintance < closest->acquaintance) closest = &avatar;
  }
  return closest != nullptr ? chnavFindAvatar(scene, closest->id, kAskForMissing) : nullptr;
}

chnavAvatar& chnavAddAvatar(chnsessScene& scene, uint32_t avatarId, chnavClass acquaintance) {
  // An id already present keeps its entry and what is known of it; just the class changes.
  chnavAvatar& avatar = scene.avatars[avatarId];
  avatar.id = avatarId;
  avatar.acquaintance = acquaintance;
  return avatar;
}

chnavAvatar& chnavAddStranger(chnsessScene& scene, uint32_t avatarId, chnavClass acquaintance,
                              uint32_t requests) {
  chnavAvatar& avatar = chnavAddAvatar(scene, avatarId, acquaintance);
  chibuildAvatarRequest(scene, avatar, requests);
  return avatar;
}

void chnavFreeAvatar(chnsessScene& scene, const chnavAvatar& avatar, uint32_t sceneAvatarCount) {
  if (&avatar == &scene.own) return;
  // Reported first, because the reference points into the map and dies with the erase. The key is
  // copied for the same reason.
  chnavEvtAvatarGone(scene, avatar, sceneAvatarCount);
  scene.avatars.erase(uint32_t{avatar.id});
}

void chngrpTakePart(chnsessScene& scene) {
  scene.hasGroups = true;
  chibuildSceneAlive(scene);
}

void chngrpAddGroupId(chnsessScene& scene, uint32_t groupId) {
  if (groupId != 0) chngrpTakePart(scene);
}

}  // namespace korvo
