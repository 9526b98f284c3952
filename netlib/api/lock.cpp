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

void chiLock::FreeBuried() {
  buried->clear();
  buried_ = false;
}

void chiBury(std::unique_ptr<CSObjectHeader> object) {
  if (buried == nullptr) buried = new std::vector<std::unique_ptr<CSObjectHeader>>;
  buried->push_back(std::move(object));
  chiLock::buried_ = true;
}

}  // namespace korvo
