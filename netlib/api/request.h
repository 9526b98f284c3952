// Requests: sent now, and ended later by their answer, their time-out or a cancel.
#pragma once

#include <functional>

#include "netlib/api/object.h"
#include "netlib/transport/chtimer.h"

namespace korvo {

/** How one kind of request waits for its answer. */
struct chiRequestPlan {
  /** Raised on the owner with CSErrTimedOut, unless `timedOut` takes its place. */
  CSEvtCode answer = CSEvtException;
  /** Waits twice as long. */
  bool slow = false;
  std::function<void()> cancelOnWire;
  std::function<void()> timedOut;
};

/** The pending mark and the timer of one kind of request of one object. */
class chiRequest {
 public:
  bool Pending() const { return pending_; }
  /** `bit` while the request is pending, else 0. */
  int32_t Mark(int32_t bit) const { return pending_ ? bit : 0; }

  /** The usual way to make a request: MakeWay, `send` (which returns 0 or a chnErr), Await. A session whose
   *  server is lost skips the sending and lets the request time out. Returns 0, or kFailed with the owner's
   * last error set. */
  int32_t Send(CSObjectHeader& owner, bool force, const std::function<int32_t()>& send, chiRequestPlan plan,
               const char* function = __builtin_FUNCTION());

  /** Cancels a pending request if forced; otherwise one gives false and the owner's CSErrPending. */
  bool MakeWay(CSObjectHeader& owner, bool force);

  /** Marks the request as pending and starts its timer. */
  void Await(CSObjectHeader& owner, chiRequestPlan plan);

  /** Ends the request because its answer has come. False for a late answer, which is to be dropped. */
  bool Finish();

  /** Ends the request without an event. */
  void Cancel();

  /** Takes one part of a list: gives each entry to `take`, which may raise events and returns false to give
   * the part up. `skipped` entries count without being there. Returns true, with the request finished, once
   * the parts add up to `total`. */
  template <class Entries, class Take>
  bool TakeListPart(const Entries& entries, uint32_t skipped, uint32_t total, Take take) {
    const uint32_t run = run_;
    for (const auto& entry : entries) {
      if (!take(entry) || run != run_) return false;
    }
    received_ += entries.size() + skipped;
    if (received_ >= total) return Finish();
    StartTimer();
    return false;
  }

 private:
  void StartTimer();
  void TimeOut();

  CSObjectHeader* owner_ = nullptr;
  chiRequestPlan plan_;
  chTimer timer_;
  bool pending_ = false;
  uint32_t run_ = 0;  // shows that a handler has ended the request, even if it then sent it again
  uint64_t received_ = 0;
};

}  // namespace korvo
