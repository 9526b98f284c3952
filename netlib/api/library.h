#pragma once

#include <vector>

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
  std::vector<CSSession*> sessionsByNet;  // by the slot of the network session's handle
};

inline chiLibrary& chiLib() {
  static auto& library = *new chiLibrary;
  return library;
}

}  // namespace korvo
