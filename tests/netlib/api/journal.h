#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "korvo/csapi.h"

namespace korvo::test {

/** Writes down a session's events as "AvatarNew Bo" or "GrpJoin Chess -140": the event, whom or what it is
 * about, and its value unless that is 0. */
class Journal {
 public:
  explicit Journal(CSHandle session);
  ~Journal();

  /** The entries since the last call that start with `prefix`. The others are dropped. */
  std::vector<std::string> Take(const std::string& prefix = {});

  /** Runs inside the library's handler, after the entry is written. */
  void On(CSEvtCode code, std::function<void(CSHandle)> action) { actions_[code] = std::move(action); }

 private:
  static int Write(int code, CSHandle handle, int32_t value);

  CSHandle session_;
  std::vector<std::string> entries_;
  std::map<int, std::function<void(CSHandle)>> actions_;
};

/** The started library and one closed session. */
class LocalSession {
 public:
  explicit LocalSession(const char* directory = nullptr);
  ~LocalSession() { csExit(0); }

  const CSHandle session;
  Journal journal{session};
};

/** A tag object's buffer. */
std::string BufferOf(CSHandle tagObj);

/** Bytes from pairs of hexadecimal digits; blanks are skipped. */
std::string FromHex(std::string_view digits);

}  // namespace korvo::test
