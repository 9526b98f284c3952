#pragma once

#include "netlib/api/avatar.h"

namespace korvo {

/** Nearest first; at one distance, the avatar filed last comes first. No two avatars compare equal, so each
 * is found by a binary search even when a crowd stands on one spot. */
struct chiByDistance {
  bool operator()(const CSAvatar* a, const CSAvatar* b) const {
    return *a->distance != *b->distance ? *a->distance < *b->distance : a->filingNumber > b->filingNumber;
  }
};
using chiAvatarDistanceList = chSortedList<CSAvatar*, chiByDistance>;

/** Picks the avatars of a session that are worth showing: the `count` nearest to the view point. Up to half
 * as many again may linger for a while after they have dropped out, so that nobody flickers at the border. */
class chiHorizon {
 public:
  static constexpr int32_t kDefaultRadius = 320;

  /** Starts from the library-wide settings. */
  chiHorizon();

  /** Follows the own avatar, and ranks everybody anew if that changes the nearest avatar's distance. */
  void LookFrom(const chnPose& own);

  /** A periodic report of where an avatar is. It may bring the avatar in, but never takes it out. */
  void Update(CSAvatar& avatar, const chnPose& pose);

  /** News that an avatar has moved. */
  void Move(CSAvatar& avatar, const chnPose& pose);

  /** Takes a deleted avatar out, without an event for it, and lets the next one move up. */
  void Remove(CSAvatar& avatar, bool announceSuccessor);

  /** Measures every distance again and sorts the list. Nobody enters or leaves. */
  void Rebuild();

  chiAvatarDistanceList& list() { return list_; }

  int32_t count;
  int32_t radius = kDefaultRadius;  // within which the server reports avatars
  int32_t maxNeighboursPP;

 private:
  struct Point {
    float x, y, z;
  };

  int32_t Slack() const { return count / 2; }
  CSAvatar* At(int32_t place);
  float DistanceTo(const CSAvatar& avatar) const;
  int32_t Refile(CSAvatar& avatar, const chnPose& pose);
  void Rank();
  void Trim();

  void Admit(CSAvatar& avatar, bool announce = true);
  void Linger(CSAvatar& avatar);
  void Expel(CSAvatar& avatar);
  void SetState(CSAvatar& avatar, chiHorizonState state);

  chiAvatarDistanceList list_;
  float yCoordRestriction_;  // beyond which, up or down, an avatar stands on another floor
  Point viewPoint_{-1, -1, -1};
  int32_t insideCount_ = 0;  // those that linger included
  uint64_t filings_ = 0;
};

}  // namespace korvo
