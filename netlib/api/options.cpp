// The library-wide options.
#include <limits>

#include "netlib/api/call.h"
#include "netlib/api/library.h"
#include "netlib/transport/chnsettings.h"

using namespace korvo;

namespace {

constexpr int32_t kMillisecondsPerSecond = 1000;
// The most whole seconds whose milliseconds still fit: 2147483647 / 1000 gives 2147483, and one
// second more would overflow the product in csSetRingTimeout.
constexpr int32_t kLongestRingSeconds = std::numeric_limits<int32_t>::max() / kMillisecondsPerSecond;
constexpr int32_t kNoProxyType = 2;

// Holds the lock across both the check and the setter, so the library cannot stop in between.
// Anything the setter returns is ignored: 0 says that it was called.
template <class Setter, class... Values>
int32_t SetIfStarted(Setter set, Values... values) {
  const chiLock lock;
  if (!chiLib().Started()) return kFailed;
  set(values...);
  return 0;
}

}  // namespace

void csSetPortRange(int32_t low, int32_t high) { SetIfStarted(chnsessSetPortRange, low, high); }

int32_t csSetLocalAddress(uint32_t address) { return SetIfStarted(chnsessSetLocalAddress, address); }

int32_t csSetProxy(const char* host, int32_t port) {
  return chiIsEmpty(host) ? kFailed : SetIfStarted(chnsessSetProxy, host, port);
}

int32_t csSetDirectTcp(int32_t enabled) { return SetIfStarted(chnsessSetDirectTcp, enabled != 0); }

int32_t csSetCsProxy(int32_t enabled) { return SetIfStarted(chnsessSetCsProxy, enabled != 0); }

int32_t csSetHttpProxy(int32_t enabled) { return SetIfStarted(chnsessSetHttpProxy, enabled != 0); }

int32_t csSetProxyType(int32_t version) { return SetIfStarted(chnHttpSetVersion, version); }

int32_t csGetProxyType() {
  const chiLock lock;
  // The getter has an answer even before the start, when the network layer is not asked.
  return chiLib().Started() ? chnHttpGetVersion() : kNoProxyType;
}

int32_t csSetExtProtUse(int32_t enabled) { return SetIfStarted(chnsessSetExtProtUse, enabled != 0); }

int32_t csSetExtProtParam(int32_t index, const char* text) {
  // Unlike the setters above, this one does not ask whether the library has started.
  const chiLock lock;
  chnsessSetExtProtParam(index, text);
  return 0;
}

int32_t csSetUseVersionServer(int32_t enabled) {
  const chiLock lock;
  return chibuildSetVersionQuery(static_cast<uint32_t>(enabled));
}

int32_t csSetRingTimeout(int32_t seconds) {
  if (seconds < 1 || seconds > kLongestRingSeconds) return kFailed;
  // The range check above keeps this product from overflowing. The value is read when a ring comes
  // in, so a peer that is already ringing keeps its old time.
  return SetIfStarted([seconds] { chiLib().settings.ringTimeout = seconds * kMillisecondsPerSecond; });
}

int32_t csSetHorizonEnabled(int32_t enabled) {
  const chiLock lock;
  chiLib().rankingEnabled = enabled != 0;
  // Gives back the argument as it came: 5 switches the option on and returns 5.
  return enabled;
}

int32_t csGrpSetMemberSync(int32_t enabled) {
  const chiLock lock;
  chiLib().memberSync = enabled != 0;
  return enabled;
}
