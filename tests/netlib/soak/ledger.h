#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/os/clock.h"

namespace korvo::test {

/** Who said each line and who is owed it. A line that is lost or doubled fails the running test. */
class Ledger {
 public:
  /** By then an acknowledged line must have arrived. */
  static constexpr os::Ticks kDeliveryTime = 90'000;

  enum class Kind { kPublic, kWhisper, kCall };

  /** Returns the text to send. */
  std::string Open(Kind kind, const std::string& speaker, std::set<std::string> listeners);
  /** The speaker's own echo counts as the acknowledgement. */
  void Hear(const std::string& listener, const std::string& text);

  // These give up lines that may still be under way.
  void ExcuseListener(const std::string& listener);
  void ExcuseCallsTo(const std::string& listener);
  void ExcuseSpeaker(const std::string& speaker);
  void ExcuseAll();

  /** Checks every line and forgets it. Nothing may be under way. */
  void Close();

  /** How often a line of this kind has reached somebody who was owed it. */
  int Delivered(Kind kind) { return delivered_[kind]; }

 private:
  struct Line {
    Kind kind;
    std::string speaker;
    os::Ticks said;
    std::set<std::string> owed;
    std::set<std::string> heard = {};

    bool MayBeUnderWay() const { return os::NowTicks() - said < kDeliveryTime; }
  };

  std::map<std::string, Line> lines_;
  std::map<Kind, int> delivered_;
  int count_ = 0;
};

}  // namespace korvo::test
