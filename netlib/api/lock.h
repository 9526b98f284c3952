#pragma once

#include <atomic>
#include <memory>

namespace korvo {

struct CSObjectHeader;

/** Holds the library's one lock, which a thread may take again while it holds it. When the outermost holder
 * ends, deleted objects are freed. Taking and giving back a lock that nobody else wants stays inline. */
class chiLock {
 public:
  chiLock() {
    if (depth_++ > 0) return;
    int expected = kFree;
    if (!state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) Wait();
  }
  ~chiLock() {
    // Objects freed here may take the lock again, as this thread still holds it.
    if (depth_ == 1 && buried_) FreeBuried();
    if (--depth_ > 0) return;
    if (state_.exchange(kFree, std::memory_order_release) == kContended) Wake();
  }
  chiLock(const chiLock&) = delete;
  chiLock& operator=(const chiLock&) = delete;

 private:
  friend void chiBury(std::unique_ptr<CSObjectHeader> object);

  // Free, held, or held while others wait.
  static constexpr int kFree = 0;
  static constexpr int kHeld = 1;
  static constexpr int kContended = 2;

  static void Wait();
  static void Wake();
  static void FreeBuried();

  static constinit inline std::atomic<int> state_{kFree};
  static constinit inline thread_local int depth_ = 0;  // how deep this thread's holds nest
  static constinit inline bool buried_ = false;         // objects wait to be freed
};

}  // namespace korvo
