// A scene that a session has entered, with its avatars.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "netlib/transport/chnavatar.h"
#include "netlib/transport/chnevt.h"

namespace korvo {

struct chnsessSession;

/** Where each packet type goes. */
using chnRouteTable = std::array<os::Address, 67>;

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

  /** The own avatar, another, or null. */
  chnavAvatar* Find(uint32_t avatarId);

  /** As Find, and asks the server, once, for what is still unknown of another avatar. */
  chnavAvatar* FindAndComplete(uint32_t avatarId);

  /** As FindAndComplete, for the other avatar at that address. */
  chnavAvatar* FindByAddress(os::Address address);

  chnavAvatar& Add(uint32_t avatarId, chnavClass acquaintance);

  /** Adds a stranger and asks the server about it. */
  chnavAvatar& Learn(uint32_t avatarId, chnavClass acquaintance, uint32_t requests);

  /** Reports another avatar as gone and frees it. The own avatar stays, whatever a server says. */
  void Remove(const chnavAvatar& avatar, uint32_t sceneAvatarCount = 0);

  /** Notes that a group concerns us, from when on the scene's chat server must hear that we are alive. */
  void TakePartInGroups();

  // The events about avatars.
  chnAvatarRef RefTo(const chnavAvatar& avatar) const;
  void Announce(chnavAvatar& avatar, uint32_t sceneAvatarCount = 0);
  void PostHeldMemberships(chnavAvatar& avatar);
  void PostGone(const chnavAvatar& avatar, uint32_t sceneAvatarCount = 0);
  void PostPose(chnEvtId id, const chnavAvatar& avatar);
  void PostPosition(const chnavAvatar& avatar, CSHandle context, int32_t error = 0);
  void PostBytes(chnEvtId id, const chnavAvatar& avatar, std::string bytes, int32_t error = 0);
  void PostAddress(const chnavAvatar& avatar, int32_t error = 0);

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
  std::unordered_map<uint32_t, chnavAvatar> avatars;

  uint32_t publicGroupId = 0;
  bool hasGroups = false;
};

}  // namespace korvo
