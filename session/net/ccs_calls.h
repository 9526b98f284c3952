#pragma once

#include <string>

#include "korvo/csapi.h"

// What the wrapper classes do around their library calls.

namespace korvo {

inline std::string CopyOfText(const char* text) { return text ? text : ""; }

/** Runs one receive pass and hands on the result of the call before it. */
inline int ThenReceive(int result, CSHandle session = CSAllSessions) {
  csReceiveEvents(session, 1);
  return result;
}

}  // namespace korvo
