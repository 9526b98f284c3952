#pragma once

#include <array>
#include <optional>

#include "netlib/api/request.h"
#include "netlib/transport/chlist.h"
#include "netlib/transport/chnpayload.h"
#include "netlib/transport/chstring.h"

namespace korvo {

enum class chiHorizonState {
  kOutside,
  kInside,
  kLeaving,  // still inside, until its leave timer fires
};

/** A member of the current scene, or the user. */
struct CSAvatar : CSObjectHeader {
  static constexpr CSHandleType kType = CSHandleType::kAvatar;
  static constexpr size_t kAttributeCount = 5;

  chiRequest& RequestFor(CSAvatarAttribute attribute);

  /** Keeps the address that it has if this one is 0 or all ones. */
  void LearnAddress(uint32_t newAddress);

  uint32_t id = 0;
  uint32_t address = 0;
  chString nickname;
  chString definition;
  chString publicInfo;  // a binary business card
  chString motionName;
  std::optional<chnPose> pose;
  bool seen = true;        // in the latest avatar list
  bool departing = false;  // its deletion has begun, so news no longer reaches it
  std::array<chiRequest, kAttributeCount> requests;

  // These belong to chiHorizon.
  std::optional<float> distance;  // set while the avatar is in the distance list
  uint64_t filingNumber = 0;
  int32_t filedAt = -1;  // where the distance list last had it; checked before use
  chiHorizonState horizonState = chiHorizonState::kOutside;
  chTimer leaveTimer;
};

struct chiByNickname {
  bool operator()(const CSAvatar* a, const CSAvatar* b) const { return a->nickname < b->nickname; }
};
using chiAvatarNickList = chSortedList<CSAvatar*, chiByNickname>;

/** The session's avatar with this server id, which may be the own one; or null. */
CSAvatar* chiAvatarFind(const CSSession& session, uint32_t id);

/** The avatar that an internal event is about, while its session takes news; or null. */
CSAvatar* chiAvatarFind(const chnAvatarRef& ref);

/** Records an avatar that the server has named, without an event. Null when there is no room, or when the
 * network layer has already seen it go. */
CSAvatar* chiAvatarCreate(CSSession& session, uint32_t id, const char* nickname);

/** A library deletion. The avatar that moves up into the horizon is announced only if `announceSuccessor`. */
void chiAvatarDelete(CSAvatar& avatar, bool announceSuccessor);

/** Deletes all but the own avatar, and cancels every request about avatars. */
void chiAvatarDeleteAll(CSSession& session);

}  // namespace korvo
