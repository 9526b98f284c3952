/*
 * Spaces out repeated logins and hands kept groups and notes over once. A refusal sets the due
 * time, which TakeDue clears when it reports it; the Take functions empty their lists in the same
 * way.
 */
#include "session/login_retry.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

constexpr os::Ticks kFirstPause = 5 * os::kTicksPerSecond;
constexpr os::Ticks kLastPause = 2 * 60 * os::kTicksPerSecond;
constexpr int kMostDoublings = 8;

}  // namespace

os::Ticks LoginRetry::Refused(os::Ticks now) {
  // The pauses run 5, 10, 20, 40 and 80 seconds, then 120, since 160 exceeds the cap. Bounding the
  // exponent keeps the shift small however long the row gets.
  const os::Ticks pause = std::min(kFirstPause << std::min(refusals_, kMostDoublings), kLastPause);
  ++refusals_;
  dueAt_ = now + pause;
  return pause;
}

bool LoginRetry::TakeDue(os::Ticks now) {
  // 0 stands for no login due.
  if (dueAt_ == 0 || now < dueAt_) return false;
  dueAt_ = 0;
  return true;
}

void LoginRetry::KeepGroup(const std::string& name) {
  if (std::ranges::find(groups_, name) == groups_.end()) groups_.push_back(name);
}

std::vector<std::string> LoginRetry::TakeGroups() { return std::exchange(groups_, {}); }

void LoginRetry::KeepNote(const std::string& note) {
  if (keepsNotes_) notes_.push_back(note);
}

std::vector<std::string> LoginRetry::TakeNotes() {
  keepsNotes_ = false;
  return std::exchange(notes_, {});
}

}  // namespace korvo
