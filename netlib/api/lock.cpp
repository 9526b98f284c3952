#include "netlib/api/lock.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "netlib/api/object.h"

namespace korvo {
namespace {

// Recursive: a holder that takes it again only counts, without a call to the system.
struct chiLibraryLock {
  std::mutex mutex;
  std::atomic<std::thread::id> owner;
  int holds = 0;  // of the mutex, by its owner
  int depth = 0;  // of holders that have not yet begun to let go
  std::vector<std::unique_ptr<CSObjectHeader>> deleted;
};

// Outlives csExit, which a handler may call while the lock is held.
chiLibraryLock& Lock() {
  static auto& lock = *new chiLibraryLock;
  return lock;
}

}  // namespace

chiLock::chiLock() {
  chiLibraryLock& lock = Lock();
  const std::thread::id self = std::this_thread::get_id();
  // Only this thread can have put its own id there.
  if (lock.owner.load(std::memory_order_relaxed) != self) {
    lock.mutex.lock();
    lock.owner.store(self, std::memory_order_relaxed);
  }
  ++lock.holds;
  ++lock.depth;
}

chiLock::~chiLock() {
  chiLibraryLock& lock = Lock();
  if (--lock.depth == 0) lock.deleted.clear();
  if (--lock.holds != 0) return;
  lock.owner.store(std::thread::id(), std::memory_order_relaxed);
  lock.mutex.unlock();
}

void chiBury(std::unique_ptr<CSObjectHeader> object) { Lock().deleted.push_back(std::move(object)); }

}  // namespace korvo
