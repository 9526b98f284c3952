// Failures and delays that loopback never produces. The linker routes the system calls through here.
#pragma once

#include <cerrno>

namespace korvo::test {

enum class SystemCall { kSend, kSendTo, kReceiveBatch };

/** While it lives, the next `count` calls of that kind fail with that error number. */
class FailingCalls {
 public:
  FailingCalls(SystemCall call, int error, int count);
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;
  ~FailingCalls();
};

/** While it lives, the lookup of kName waits. It then finds the loopback address. */
class SlowLookup {
 public:
  static constexpr const char* kName = "slow.korvo.test";

  SlowLookup();
  SlowLookup(const SlowLookup&) = delete;
  SlowLookup& operator=(const SlowLookup&) = delete;
  ~SlowLookup();
};

}  // namespace korvo::test
