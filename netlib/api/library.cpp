// Starting, pumping and stopping the library.
#include "netlib/api/library.h"

#include <optional>
#include <string>
#include <utility>

#include "netlib/api/call.h"
#include "netlib/api/group.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnevt.h"
#include "netlib/transport/chnsettings.h"
#include "platform/os/files.h"

namespace korvo {
namespace {

constexpr int32_t kBudgetPerPass = 10;

chiSettings ReadSettings(const char* directory) {
  if (directory == nullptr) return {};
  return chiParseTuning(os::ReadFile(std::string(directory) + kTuningFileName).value_or(""));
}

// What the network layer calls the session, or all sessions; nothing if there is none to pump.
inline std::optional<CSHandle> NetSessionsToPump(CSHandle handle, const char* function) {
  if (handle == CSAllSessions) {
    return chiLib().state != chiLibrary::State::kStopped ? std::optional(kAllSessions) : std::nullopt;
  }
  if (const CSSession* session = chiLookup<CSSession>(handle)) return session->net;
  chiReportBadHandle(handle, function);
  return std::nullopt;
}

template <class Each>
void ForSessions(CSHandle handle, Each each) {
  if (handle != CSAllSessions) {
    if (CSSession* session = chiLookup<CSSession>(handle)) each(*session);
    return;
  }
  for (CSSession& session : chiLib().sessions) each(session);
}

// One line that a lost server left, or false when none is due. Its handler may say another, or delete
// anything, so only the group's handle is trusted.
bool RaiseGivenBack(CSHandle handle) {
  CSSession* due = nullptr;
  ForSessions(handle, [&due](CSSession& session) {
    if (due == nullptr && session.givenBackReleased > 0) due = &session;
  });
  if (due == nullptr) return false;
  CSSession::GivenBack line = std::move(due->givenBack.front());
  due->givenBack.pop_front();
  --due->givenBackReleased;
  CSGrp* group = chiLookup<CSGrp>(line.group);
  if (group != nullptr && due->myAvatar != nullptr)
    chiGrpDeliver(*group, due->myAvatar->handle, std::move(line.text), line.flags);
  return true;
}

}  // namespace

}  // namespace korvo

using namespace korvo;

int32_t csInit(int32_t startSockets, const char* directory, uint32_t clientType, uint32_t version) {
  const chiLock lock;
  chiLibrary& library = chiLib();
  if (library.state != chiLibrary::State::kStopped) return 0;
  library.state = chiLibrary::State::kStarted;
  library.settings = ReadSettings(directory);
  library.sessions.ResetIter();
  csSetErrorHandler(nullptr);

  chnsessLibInit(directory, clientType);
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
  library.state = chiLibrary::State::kStopping;
  for (CSSession& session : library.sessions) chiSessionDelete(session, chiDeleter::kLibrary);
  chTimerExit();
  chnsessLibExit();
  if (cleanupSockets == 1) chnSockCleanup();
  library.state = chiLibrary::State::kStopped;
}

const char* csGetVersion() { return "Rel4-0.1 " __DATE__ " " __TIME__; }

void csReceiveEvents(CSHandle session, int32_t budget) {
  {
    const chiLock lock;
    ForSessions(session, [](CSSession& each) { each.givenBackReleased = each.givenBack.size(); });
  }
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
  if (RaiseGivenBack(session)) return 1;
  chTimerRunDue();
  return chnEvtProcess(*net);
}
