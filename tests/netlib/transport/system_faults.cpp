/*
 * Stands between the transport and four system calls: the linker sends each call to its __wrap_
 * function, which either fails it or passes it on to __real_. FailingCalls arms one shared record
 * that Fails counts down, and SlowLookup raises a flag that holds up the lookup of a single name.
 */
#include "tests/netlib/transport/system_faults.h"

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <string_view>

namespace korvo::test {
namespace {

struct {
  SystemCall call{};
  int error = 0;
  int count = 0;
} failing;

std::atomic<bool> lookupsWait = false;

bool Fails(SystemCall call) {
  // A count of zero means that nothing is armed, whatever call the record names.
  if (call != failing.call || failing.count == 0) return false;
  --failing.count;
  errno = failing.error;
  return true;
}

}  // namespace

// There is one record, so a newer FailingCalls replaces the older one, and the end of either
// disarms both.
FailingCalls::FailingCalls(SystemCall call, int error, int count) { failing = {call, error, count}; }
FailingCalls::~FailingCalls() { failing.count = 0; }

SlowLookup::SlowLookup() { lookupsWait = true; }

SlowLookup::~SlowLookup() {
  // The flag must fall before the notification, or the woken lookup would see true and sleep
  // again.
  lookupsWait = false;
  lookupsWait.notify_all();
}

// NOLINTBEGIN(bugprone-reserved-identifier): the linker fixes these names.
extern "C" {

decltype(send) __real_send;
decltype(sendto) __real_sendto;
decltype(recvmmsg) __real_recvmmsg;
decltype(getaddrinfo) __real_getaddrinfo;

ssize_t __wrap_send(int fd, const void* bytes, size_t size, int flags) {
  return Fails(SystemCall::kSend) ? -1 : __real_send(fd, bytes, size, flags);
}

ssize_t __wrap_sendto(int fd, const void* bytes, size_t size, int flags, const sockaddr* to,
                      socklen_t toSize) {
  return Fails(SystemCall::kSendTo) ? -1 : __real_sendto(fd, bytes, size, flags, to, toSize);
}

int __wrap_recvmmsg(int fd, mmsghdr* slots, unsigned count, int flags, timespec* timeout) {
  return Fails(SystemCall::kReceiveBatch) ? -1 : __real_recvmmsg(fd, slots, count, flags, timeout);
}

int __wrap_getaddrinfo(const char* name, const char* service, const addrinfo* wanted, addrinfo** found) {
  if (name != std::string_view(SlowLookup::kName)) return __real_getaddrinfo(name, service, wanted, found);
  // Returns at once when no SlowLookup lives.
  lookupsWait.wait(true);
  return __real_getaddrinfo("127.0.0.1", service, wanted, found);
}
}
// NOLINTEND(bugprone-reserved-identifier)

}  // namespace korvo::test
