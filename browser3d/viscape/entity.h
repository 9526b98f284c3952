#pragma once

#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "browser3d/flag_set.h"
#include "platform/viscape/protocol.h"
#include "session/model_keys.h"
#include "session/world_pose.h"

namespace korvo {

enum VisEntityFlag : std::uint32_t {
  kEntityCreated = 0x1,       ///< its models have been asked for
  kEntityAvatarLoaded = 0x2,  ///< and shown in place of the default one
  kEntityDefaultLoaded = 0x4,
  kEntityVisible = 0x8,
  kEntitySendShowState = 0x10,
  kEntityToCreate = 0x20,
  kEntityGone = 0x40,  ///< its models may be taken over
  kEntityToRemove = 0x80,
  kEntityMoving = 0x100,
  kEntityBeamWaiting = 0x200,  ///< until there is a model to show
  kEntityDownloading = 0x400,
  kEntityDownloaded = 0x800,  ///< its own model can now be created
};

/** One member as the Viscape browser shows them: by their own model, or the default one while that loads. */
struct CKorvoVisEntity {
  /** A move is spread over this many of the feeder's passes. */
  static constexpr int kMoveSteps = 5;
  static constexpr int kLastStep = kMoveSteps - 1;
  static constexpr WorldPose kFarAway = {.x = -10000, .y = 1.75F, .z = -10000};

  ModelKey key = 0;
  std::string name;
  std::string url;       ///< of the member's model; a cached copy's once the cache has taken it on
  std::string download;  ///< the model's own URL, once the cache has taken it on
  FlagSet flags = 0;
  std::optional<int> gesture;
  WorldPose current = kFarAway;
  WorldPose target = kFarAway;
  viscape::EntityId avatarId = 0;
  viscape::EntityId defaultId = 0;
  int step = 0;
  bool definitionRequested = false;

  bool IsLive() const { return !flags.Has(kEntityGone | kEntityToRemove); }
  /** 0 while neither model is loaded. */
  viscape::EntityId ShownId() const;
  void SetVisible(bool visible);
  /** Moves towards the target, or with `jump` all the way. Returns the record that says so. */
  viscape::EntityPlacement Advance(bool jump);
  /** Notes that one of its models has loaded, or failed to. Returns a model that must now be hidden, or 0. */
  viscape::EntityId OnLoaded(viscape::EntityId id, bool failed);
};

/** What the bridge shares with its feeder. Nobody sends a message while holding the lock. */
struct VisEntityList {
  std::mutex mutex;
  /** While the feeder runs, nobody else takes one out, so that it can let go of the lock in mid-pass. */
  std::list<CKorvoVisEntity> entities;
  std::deque<std::string> outgoingTriggers;
  /** The ids that the browser has reported on before it returned them, and whether their models failed. */
  std::map<viscape::EntityId, bool> earlyCompletions;

  // Null when there is none. The caller holds the lock.
  CKorvoVisEntity* FindLive(ModelKey key);
  CKorvoVisEntity* FindById(viscape::EntityId id);
};

}  // namespace korvo
