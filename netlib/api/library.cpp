// Starting, pumping and stopping the library.
#include "netlib/api/library.h"

#include <optional>
#include <string>

#include "netlib/api/call.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnevt.h"
#include "netlib/transport/chnsettings.h"
#include "platform/os/files.h"

namespace korvo {
namespace {

constexpr int32_t kBudgetPerPass = 10;

// A null directory gives the default settings, and a file that cannot be read is no error either.
chiSettings ReadSettings(const char* directory) {
  if (directory == nullptr) return {};
  return chiParseTuning(os::ReadFile(std::string(directory) + kTuningFileName).value_or(""));
}

// What the network layer calls the session, or all sessions; nothing if there is none to pump.
inline std::optional<CSHandle> NetSessionsToPump(CSHandle handle, const char* function) {
  // All sessions can still be pumped while the library is stopping. Once it has stopped this
  // yields nothing, without reporting an error.
  if (handle == CSAllSessions) {
    return chiLib().state != chiLibrary::State::kStopped ? std::optional(kAllSessions) : std::nullopt;
  }
  if (const CSSession* session = chiLookup<CSSession>(handle)) return session->net;
  chiReportBadHandle(handle, function);
  return std::nullopt;
}

}  // namespace

}  // namespace korvo

using namespace korvo;

int32_t csInit(int32_t startSockets, const char* directory, uint32_t clientType, uint32_t version) {
  const chiLock lock;
  chiLibrary& library = chiLib();
  // A second call succeeds but ignores its arguments. The same holds for a call made while csExit
  // is still at work.
  if (library.state != chiLibrary::State::kStopped) return 0;
  library.state = chiLibrary::State::kStarted;
  library.settings = ReadSettings(directory);
  library.sessions.ResetIter();
  csSetErrorHandler(nullptr);

  chnsessLibInit(directory, clientType);
  // The settings must have been read by now, because these calls hand them to the network layer.
  chnsessSetMaxNeighboursPP(library.settings.maxNeighboursPP);
  chnsessSetMaxDisappearsPP(library.settings.maxDisappearsPP);
  chibuildSetVersionNumber(version);
  if (startSockets == 1) chnSockStartup();
  return 0;
}

void csExit(int32_t cleanupSockets) {
  const chiLock lock;
  chiLibrary& library = chiLib();
  if (!library.Started()) return;
  // From here on Started is false, so a csExit called from a handler during the deletions returns
  // at once.
  library.state = chiLibrary::State::kStopping;
  // Sessions go first, while the timers and the network layer that they use are still there.
  for (CSSession& session : library.sessions) chiSessionDelete(session, chiDeleter::kLibrary);
  chTimerExit();
  chnsessLibExit();
  if (cleanupSockets == 1) chnSockCleanup();
  library.state = chiLibrary::State::kStopped;
}

// The date and time are those at which this source file was compiled.
const char* csGetVersion() { return "Rel4-0.1 " __DATE__ " " __TIME__; }

// A budget of 25 falls to 15, 5 and 0, which makes three passes of 10 each at most. A negative
// budget is not lowered, so the loop runs until a pass finds nothing, fails or has drained the
// sockets. The lock is taken anew for each pass to let other threads in, and the session is looked
// up again because it may be gone by then.
void csReceiveEvents(CSHandle session, int32_t budget) {
  while (budget != 0) {
    const chiLock lock;
    const std::optional<CSHandle> net = NetSessionsToPump(session, __func__);
    // A pass that has emptied every socket leaves nothing for the next one to find.
    bool drained = false;
    if (!net || chnEvtReceive(*net, kBudgetPerPass, &drained) <= 0 || drained) return;
    if (budget > 0) budget = std::max(budget - kBudgetPerPass, 0);
  }
}

int32_t csProcessEvent(CSHandle session) {
  const chiLock lock;
  const std::optional<CSHandle> net = NetSessionsToPump(session, __func__);
  if (!net) return kFailed;
  // Due timers run even when no event is waiting, so the host must keep calling this for timeouts
  // to take effect. A bad handle returns before they run.
  chTimerRunDue();
  return chnEvtProcess(*net);
}
