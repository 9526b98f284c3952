/*
 * Decides which avatars the host gets to see, by keeping them sorted by distance from a point
 * ahead of the own avatar and switching each between outside, inside and leaving. A new pose goes
 * through Refile, which measures the avatar and finds its place; Update and Move then settle the
 * border for it, while LookFrom may measure and rank everybody. Admit, Linger and Expel change the
 * state through SetState, which keeps the count and the leave timer in step. Events run host
 * handlers that can alter the list, so a place found before an event must be checked again after
 * it.
 */
#include "netlib/api/horizon.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "netlib/api/events.h"
#include "netlib/api/library.h"

namespace korvo {
namespace {

using State = chiHorizonState;
using chiHorizonChangeList = std::vector<CSAvatar*>;

constexpr float kViewAhead = 3;
constexpr float kOtherFloorFactor = 100;

}  // namespace

// The settings are copied, so a later change to them does not reach a horizon that exists already.
chiHorizon::chiHorizon()
    : count(static_cast<uint16_t>(chiLib().settings.avatarHorizonCount)),
      maxNeighboursPP(chiLib().settings.maxNeighboursPP),
      yCoordRestriction_(chiLib().settings.yCoordRestriction) {}

void chiHorizon::LookFrom(const chnPose& own) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float angle = own.angle >= kPi ? own.angle - kPi : own.angle;
  const float sideways = kViewAhead * std::sin(angle);
  // The sign of axisY picks the side. At angle 0 the point lies 3 further along z; at a quarter
  // turn with a positive axisY it lies 3 further along x.
  viewPoint_ = {own.axisY > 0 ? own.x + sideways : own.x - sideways, own.y,
                own.z + kViewAhead * std::cos(angle)};

  const CSAvatar* nearest = At(0);
  // The nearest avatar serves as a cheap probe: unchanged inputs give exactly the same distance,
  // so an own avatar that stands still costs no sorting.
  if (!chiLib().rankingEnabled || nearest == nullptr || DistanceTo(*nearest) == nearest->distance) return;
  Rebuild();
  Rank();
}

void chiHorizon::Update(CSAvatar& avatar, const chnPose& pose) {
  if (Refile(avatar, pose) < count && avatar.horizonState == State::kOutside) {
    Admit(avatar);
    Trim();
  }
}

void chiHorizon::Move(CSAvatar& avatar, const chnPose& pose) {
  int32_t place = Refile(avatar, pose);
  if (avatar.horizonState != State::kOutside) {
    // The handler may have removed the avatar, which clears its distance. There is then nothing
    // left to place.
    if (!chiRaiseEvent(avatar, CSEvtAvatarMoved) || !avatar.distance) return;
    if (At(place) != &avatar) place = list_.IndexOf(&avatar);  // the handler has changed the list
  }

  if (place < count && avatar.horizonState != State::kInside) {
    Admit(avatar);
    Trim();
  } else if (place >= count && avatar.horizonState == State::kInside) {
    Linger(avatar);
    // The avatar has given up a place, so whoever now holds the last one moves up. With a count of
    // 3, that is the avatar at place 2.
    if (CSAvatar* successor = At(count - 1)) {
      const bool enters = successor->horizonState == State::kOutside;
      Admit(*successor);
      if (enters) Trim();
    }
  }
}

void chiHorizon::Remove(CSAvatar& avatar, bool announceSuccessor) {
  if (!avatar.distance) return;
  // Must precede the reset, because the list's order reads the distance.
  list_.Remove(&avatar);
  avatar.distance.reset();
  const bool leavesGap = avatar.horizonState == State::kInside;
  SetState(avatar, State::kOutside);
  CSAvatar* successor = At(count - 1);
  if (leavesGap && successor != nullptr) Admit(*successor, announceSuccessor);
}

void chiHorizon::Rebuild() {
  // Filed in the order of the handle table, which settles ties.
  const uint64_t firstNumber = filings_ + 1;
  for (CSAvatar* avatar : list_) {
    avatar->distance = DistanceTo(*avatar);
    // The base is fixed before the loop, as filings_ grows within it. If filings_ is 100, slots 0
    // and 4 get 101 and 105, and at equal distance slot 4 comes first.
    avatar->filingNumber = firstNumber + chHandleSplit(avatar->handle).slot;
    filings_ = std::max(filings_, avatar->filingNumber);
  }
  std::sort(list_.begin(), list_.end(), chiByDistance{});
  list_.Rewind();
}

CSAvatar* chiHorizon::At(int32_t place) {
  CSAvatar** entry = list_.At(place);
  return entry != nullptr ? *entry : nullptr;
}

float chiHorizon::DistanceTo(const CSAvatar& avatar) const {
  const float dx = viewPoint_.x - avatar.pose->x;
  const float dy = viewPoint_.y - avatar.pose->y;
  const float dz = viewPoint_.z - avatar.pose->z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (std::isnan(distance))
    return std::numeric_limits<float>::infinity();  // which, unlike NaN, can be sorted
  // With a restriction of 2, an avatar 5 straight above counts as 500 away and so falls behind
  // those on the own floor.
  return std::abs(dy) > yCoordRestriction_ ? distance * kOtherFloorFactor : distance;
}

int32_t chiHorizon::Refile(CSAvatar& avatar, const chnPose& pose) {
  // The old place is looked up while the old distance still holds, since the search relies on it.
  const int32_t filed =
      avatar.distance ? list_.IndexOf(&avatar, avatar.filedAt) : chiAvatarDistanceList::kNoItem;
  avatar.pose = pose;
  avatar.distance = DistanceTo(avatar);
  avatar.filingNumber = ++filings_;
  avatar.filedAt = filed != chiAvatarDistanceList::kNoItem ? list_.Reposition(filed) : list_.Insert(&avatar);
  return avatar.filedAt;
}

// The first loop raises no event, so the list cannot shift beneath it. Avatars whose change the
// host must hear of are collected and dealt with afterwards, those leaving first.
void chiHorizon::Rank() {
  chiHorizonChangeList entering;
  chiHorizonChangeList leaving;
  int32_t lingering = 0;
  for (int32_t place = 0; place < list_.Count(); ++place) {
    CSAvatar& avatar = *At(place);
    if (avatar.horizonState == State::kOutside) {
      if (place < count) entering.push_back(&avatar);
    } else if (place < count) {
      Admit(avatar);
    } else if (lingering < Slack()) {
      ++lingering;
      Linger(avatar);
    } else {
      leaving.push_back(&avatar);
    }
  }

  // A handler that moves anybody has dealt with the consequences, so each step checks that it is still due.
  const auto belongsInside = [this](CSAvatar* avatar) {
    return avatar->distance && list_.IndexOf(avatar) < count;
  };
  for (CSAvatar* avatar : leaving) {
    if (!belongsInside(avatar)) Expel(*avatar);
  }
  for (CSAvatar* avatar : entering) {
    if (belongsInside(avatar)) Admit(*avatar);
  }
}

// Deals with the avatar that a newcomer has pushed over the border.
void chiHorizon::Trim() {
  CSAvatar* pushedOut = At(count);
  if (pushedOut == nullptr || pushedOut->horizonState != State::kInside) return;
  if (Slack() == 0) return Expel(*pushedOut);
  Linger(*pushedOut);
  // With a count of 4 and a slack of 2, up to 6 may be shown. A seventh makes the farthest one go,
  // if it is lingering. The search below ends at the avatar just pushed out at the latest.
  if (insideCount_ <= count + Slack()) return;

  int32_t farthest = list_.Count() - 1;
  while (At(farthest)->horizonState == State::kOutside) --farthest;
  if (At(farthest)->horizonState == State::kLeaving) Expel(*At(farthest));
}

void chiHorizon::Admit(CSAvatar& avatar, bool announce) {
  // Noted before the state changes. A lingering avatar that returns is admitted silently, because
  // the host has not seen it leave.
  const bool enters = avatar.horizonState == State::kOutside;
  SetState(avatar, State::kInside);
  if (enters && announce) chiRaiseEvent(avatar, CSEvtAvatarEnterHorizon);
}

void chiHorizon::Linger(CSAvatar& avatar) {
  // Keeps the timer of an avatar that already lingers from starting afresh.
  if (avatar.horizonState != State::kInside) return;
  SetState(avatar, State::kLeaving);
  // Started after SetState, which cancels the timer.
  avatar.leaveTimer.Start(chiLib().settings.avatarHorizonDelay, [this, &avatar] { Expel(avatar); });
}

void chiHorizon::Expel(CSAvatar& avatar) {
  if (avatar.horizonState == State::kOutside) return;
  SetState(avatar, State::kOutside);
  chiRaiseEvent(avatar, CSEvtAvatarLeftHorizon);
}

void chiHorizon::SetState(CSAvatar& avatar, State state) {
  // Adds 1 on coming in from outside, takes 1 off on going out, and adds 0 between inside and
  // leaving. It needs the old state, so it comes before the assignment.
  insideCount_ += int{state != State::kOutside} - int{avatar.horizonState != State::kOutside};
  avatar.horizonState = state;
  avatar.leaveTimer.Cancel();
}

}  // namespace korvo
