#include "netlib/api/lock.h"

#include <mutex>
#include <vector>

#include "netlib/api/object.h"

namespace korvo {
namespace {

struct chiLibraryLock {
  std::recursive_mutex mutex;
  int depth = 0;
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
  lock.mutex.lock();
  ++lock.depth;
}

chiLock::~chiLock() {
  chiLibraryLock& lock = Lock();
  if (--lock.depth == 0) lock.deleted.clear();
  lock.mutex.unlock();
}

void chiBury(std::unique_ptr<CSObjectHeader> object) { Lock().deleted.push_back(std::move(object)); }

}  // namespace korvo
