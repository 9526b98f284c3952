#include "netlib/api/lock.h"

#include <vector>

#include "netlib/api/object.h"

namespace korvo {
namespace {

// Objects deleted while the lock is held; never destroyed, for csExit may run while it is.
constinit std::vector<std::unique_ptr<CSObjectHeader>>* buried = nullptr;

}  // namespace

void chiLock::Wait() {
  while (state_.exchange(kContended, std::memory_order_acquire) != kFree) {
    state_.wait(kContended, std::memory_order_relaxed);
  }
}

void chiLock::Wake() { state_.notify_one(); }

// An object freed here may bury others, which then wait for the next round rather than join a vector that
// is being cleared.
void chiLock::FreeBuried() {
  while (buried_) {
    buried_ = false;
    std::vector<std::unique_ptr<CSObjectHeader>> dead = std::move(*buried);
    buried->clear();
  }
}

void chiBury(std::unique_ptr<CSObjectHeader> object) {
  if (buried == nullptr) buried = new std::vector<std::unique_ptr<CSObjectHeader>>;
  buried->push_back(std::move(object));
  chiLock::buried_ = true;
}

}  // namespace korvo
