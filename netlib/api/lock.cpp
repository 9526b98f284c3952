#include "netlib/api/lock.h"

#include <atomic>
#include <vector>

#include "netlib/api/object.h"

namespace korvo {
namespace {

// Free, held, or held while others wait. A thread takes it once, however deep its calls nest.
constexpr int kFree = 0;
constexpr int kHeld = 1;
constexpr int kContended = 2;
constinit std::atomic<int> state{kFree};

// How deep this thread's holds nest.
constinit thread_local int depth = 0;

// Objects deleted while the lock is held; never destroyed, for csExit may run while it is.
constinit std::vector<std::unique_ptr<CSObjectHeader>>* deleted = nullptr;

}  // namespace

chiLock::chiLock() {
  if (depth++ > 0) return;
  int expected = kFree;
  if (state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) return;
  while (state.exchange(kContended, std::memory_order_acquire) != kFree) {
    state.wait(kContended, std::memory_order_relaxed);
  }
}

chiLock::~chiLock() {
  // Objects freed here may take the lock again, as this thread already holds it.
  if (depth == 1 && deleted != nullptr && !deleted->empty()) deleted->clear();
  if (--depth > 0) return;
  if (state.exchange(kFree, std::memory_order_release) == kContended) state.notify_one();
}

void chiBury(std::unique_ptr<CSObjectHeader> object) {
  if (deleted == nullptr) deleted = new std::vector<std::unique_ptr<CSObjectHeader>>;
  deleted->push_back(std::move(object));
}

}  // namespace korvo
