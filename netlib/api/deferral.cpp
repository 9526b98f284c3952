/*
 * Parks events that cannot be handled yet and hands each back to its handler when its timer fires.
 * An event goes through Hold and StartTimer to Retry, which unlinks it, raises its retry count and
 * calls the handler. A handler that still cannot use it holds it again, and the count carried
 * inside the event ends that loop at 20.
 */
#include "netlib/api/deferral.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr uint32_t kQuickTries = 10;
constexpr uint32_t kSecondAskTry = 15;
constexpr uint32_t kMaxTries = 20;
constexpr chTick kQuickDelay = 2'500;
constexpr chTick kSlowDelay = 5'000;

}  // namespace

void chiDeferredMessages::HoldFrom(uint32_t senderId, chnEvent& event, chnEvtHandler handler) {
  if (event.retryCount < kMaxTries) Hold(event, handler).senderId = senderId;
}

void chiDeferredMessages::HoldAbout(Subject subject, chnEvent& event, chnEvtHandler handler,
                                    const std::function<void()>& askServer) {
  if (event.retryCount >= kMaxTries) return;
  if (event.retryCount == kQuickTries || event.retryCount == kSecondAskTry) askServer();

  const Place rival = std::find_if(held_.begin(), held_.end(), [&](const Held& held) {
    return held.event.id == event.id && held.subject.objectId == subject.objectId &&
           held.subject.fieldId == subject.fieldId;
  });
  if (rival != held_.end()) {
    if (rival->subject.serial > subject.serial) return StartTimer(rival);
    // The newcomer, one with an equal serial included, inherits the rival's count, so a stream of
    // updates cannot put off the drop for ever: replacing a rival at 12, it waits 5 s as try 12.
    event.retryCount = rival->event.retryCount;
    held_.erase(rival);
  }
  Hold(event, handler).subject = subject;
}

void chiDeferredMessages::DropFrom(uint32_t senderId) {
  held_.remove_if([senderId](const Held& held) { return held.senderId == senderId; });
}

chiDeferredMessages::Held& chiDeferredMessages::Hold(chnEvent& event, chnEvtHandler handler) {
  const Place place = held_.emplace(held_.end());
  place->event = std::move(event);
  place->event.retryHandler = handler;
  StartTimer(place);
  return *place;
}

void chiDeferredMessages::StartTimer(Place place) {
  place->timer.Start(place->event.retryCount < kQuickTries ? kQuickDelay : kSlowDelay,
                     [this, place] { Retry(place); });
}

void chiDeferredMessages::Retry(Place place) {
  // The event leaves the list before its handler runs, for the handler may hold it again. After
  // the erase neither the place nor its timer may be touched.
  chnEvent event = std::move(place->event);
  held_.erase(place);
  ++event.retryCount;
  event.retryHandler(event.id, event);
}

}  // namespace korvo
