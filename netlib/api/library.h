#pragma once

#include <unordered_map>

#include "netlib/api/object.h"
#include "netlib/api/tuning.h"

namespace korvo {

/** The process-wide state of the API layer. Used under chiLock. */
struct chiLibrary {
  enum class State { kStopped, kStarted, kStopping };

  bool Started() const { return state == State::kStarted; }

  State state = State::kStopped;
  chiSettings settings;
  bool rankingEnabled = true;
  bool memberSync = false;
  chiObjectSet<CSSession> sessions;
  std::unordered_map<CSHandle, CSSession*> sessionsByNet;
};

chiLibrary& chiLib();

}  // namespace korvo
