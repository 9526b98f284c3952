#include "netlib/api/request.h"

#include "netlib/api/errors.h"
#include "netlib/api/library.h"
#include "netlib/api/session.h"

namespace korvo {

int32_t chiRequest::Send(CSObjectHeader& owner, bool force, const std::function<int32_t()>& send,
                         chiRequestPlan plan, const char* function) {
  if (!MakeWay(owner, force)) return kFailed;
  if (!owner.session->serverLost && chiReportNetError(owner, function, send()) == kFailed) return kFailed;
  Await(owner, std::move(plan));
  return 0;
}

bool chiRequest::MakeWay(CSObjectHeader& owner, bool force) {
  if (force) Cancel();
  if (pending_) chiStoreError(owner, CSErrPending);
  return !pending_;
}

void chiRequest::Await(CSObjectHeader& owner, chiRequestPlan plan) {
  owner_ = &owner;
  plan_ = std::move(plan);
  pending_ = true;
  received_ = 0;
  StartTimer();
}

bool chiRequest::Finish() {
  if (!pending_) return false;
  pending_ = false;
  ++run_;
  timer_.Cancel();
  return true;
}

void chiRequest::Cancel() {
  if (Finish()) plan_.cancelOnWire();
}

void chiRequest::StartTimer() {
  const chTick timeout = chiLib().settings.requestTimeout;
  timer_.Start(plan_.slow ? 2 * timeout : timeout, [this] { TimeOut(); });
}

void chiRequest::TimeOut() {
  // A pre-delete handler may have sent a request on behalf of the object that was going.
  if (!owner_->alive) return;
  Cancel();
  // Taken out, because it may send the request again with a new plan.
  if (const std::function<void()> timedOut = std::move(plan_.timedOut)) {
    timedOut();
  } else {
    chiRaiseEvent(*owner_, plan_.answer, CSErrTimedOut);
  }
}

}  // namespace korvo
