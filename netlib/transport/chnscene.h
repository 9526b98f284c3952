// A scene that a session has entered, with its avatars.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "netlib/transport/chnavatar.h"

namespace korvo {

struct chnsessSession;

/** Where each packet type goes; the higher types have no route. */
constexpr size_t kRouteCount = 67;
using chnRouteTable = std::array<os::Address, kRouteCount>;

using chnavAvatarList = std::unordered_map<uint32_t, chnavAvatar>;

/** The own attributes that did not fit into PKT_OPEN_SCENE, and follow its reply. */
struct chnLeftOut {
  bool nickname = false;
  bool publicInfo = false;
  bool definition = false;

  bool any() const { return nickname || publicInfo || definition; }
};

struct chnsessScene {
  explicit chnsessScene(chnsessSession& owner) : session(owner) {}

  bool opened() const { return openSequence == 0; }

  /** Whether a packet or a call means this scene: by its id, or by the id of any avatar in it. */
  bool HasKey(uint32_t key) const {
    return opened() && (key == id || key == own.id || avatars.contains(key));
  }

  chnsessSession& session;
  uint32_t id = 0;
  uint16_t openSequence = 0;  // of the open request, until it is answered
  bool closing = false;
  chnRouteTable routes{};
  std::string name;
  bool settingMotionName = false;
  int32_t horizon = 0;  // in hundredths

  chnavAvatar own;
  std::string ownDefinition;
  std::string ownPublicInfo;
  chnLeftOut leftOut;
  chnavAvatarList avatars;

  uint32_t publicGroupId = 0;
  bool hasGroups = false;
};

/** Whether a search also asks the server, once, for what is still unknown of another avatar. */
enum chnavAsk { kOnlyLook, kAskForMissing };

/** The own avatar, another, or null. */
chnavAvatar* chnavFindAvatar(chnsessScene& scene, uint32_t avatarId, chnavAsk ask = kOnlyLook);

/** The other avatar at that address, or null. Asks for what is missing. */
chnavAvatar* chnavFindAvatarByAddress(chnsessScene& scene, os::Address address);

chnavAvatar& chnavAddAvatar(chnsessScene& scene, uint32_t avatarId, chnavClass acquaintance);

/** Adds a stranger and asks the server about it. */
chnavAvatar& chnavAddStranger(chnsessScene& scene, uint32_t avatarId, chnavClass acquaintance,
                              uint32_t requests);

/** Reports another avatar as gone and frees it. The own avatar stays, whatever a server says. */
void chnavFreeAvatar(chnsessScene& scene, const chnavAvatar& avatar, uint32_t sceneAvatarCount = 0);

/** Notes that groups concern us, from when on the scene's chat server must hear that we are alive. */
void chngrpTakePart(chnsessScene& scene);

/** The same, unless the id is 0. Which groups they are makes no difference to any packet. */
void chngrpAddGroupId(chnsessScene& scene, uint32_t groupId);

}  // namespace korvo
