#pragma once

#include <utility>
#include <vector>

namespace korvo::win {

/** Keeps an entry on top of a stack for the length of a scope. */
template <class Entry>
class ScopedPush {
 public:
  ScopedPush(std::vector<Entry>& stack, Entry entry) : stack_(stack) { stack_.push_back(std::move(entry)); }
  ~ScopedPush() { stack_.pop_back(); }
  ScopedPush(const ScopedPush&) = delete;
  ScopedPush& operator=(const ScopedPush&) = delete;

 private:
  std::vector<Entry>& stack_;
};

}  // namespace korvo::win
