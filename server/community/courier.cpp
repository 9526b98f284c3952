/*
 * Queues one member's messages and sends them in numbered envelopes, with up to 64 unacknowledged
 * at once. Post appends to waiting_, and SendWaiting moves what may go to inFlight_, where
 * ResendDue repeats it until Acknowledge removes it. An acknowledgement frees a place and may be
 * what a later message waited for, so it also runs the queue again.
 */
#include "server/community/courier.h"

#include <algorithm>

#include "server/wire/protocol.h"

namespace korvo::server {
namespace {

// A full window fits a client's socket buffer, however long the client takes to read it.
constexpr std::size_t kWindow = 64;
constexpr std::size_t kMaxWaiting = 20'000;
constexpr Ticks kResendInterval = 2'500;

}  // namespace

void Courier::Post(const Path& path, SharedBytes message, Order order, Ticks now) {
  waiting_.push_back({path, std::move(message), order});
  SendWaiting(now);
}

void Courier::Acknowledge(std::uint16_t sequence, Ticks now) {
  std::erase_if(inFlight_, [&](const Envelope& envelope) { return envelope.sequence == sequence; });
  SendWaiting(now);
}

void Courier::ResendDue(Ticks now) {
  for (Envelope& envelope : inFlight_) {
    if (envelope.due <= now) Transmit(envelope, now);
  }
}

bool Courier::IsSwamped() const { return waiting_.size() > kMaxWaiting; }

bool Courier::HoldsFarewell() const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [](const Envelope& envelope) { return envelope.order == Order::kFarewell; });
}

// Compares with the envelopes in flight only; the order among those still waiting is kept by
// SendWaiting. Farewells do not hold up one another.
bool Courier::MayLeave(const Envelope& envelope) const {
  const auto mustArriveFirst = [&](const Envelope& earlier) {
    if (envelope.order == Order::kFarewell) return earlier.order != Order::kFarewell;
    return envelope.order == Order::kInTurn && earlier.order == Order::kInTurn;
  };
  return inFlight_.size() < kWindow && std::none_of(inFlight_.begin(), inFlight_.end(), mustArriveFirst);
}

// What may go in any order passes those that wait their turn; nothing passes a farewell.
void Courier::SendWaiting(Ticks now) {
  // With an in-turn envelope in flight, a queue of in-turn, any, farewell keeps the first, sends
  // the second and stops at the third.
  bool oneWaits = false;
  for (auto next = waiting_.begin(); next != waiting_.end() && inFlight_.size() < kWindow;) {
    const bool mayLeave = MayLeave(*next) && !(oneWaits && next->order != Order::kAny);
    if (!mayLeave && next->order == Order::kFarewell) break;
    if (!mayLeave) {
      oneWaits = true;
      ++next;
      continue;
    }
    Envelope& envelope = inFlight_.emplace_back(std::move(*next));
    next = waiting_.erase(next);
    // Zero is skipped: after 65535 comes 1.
    if (nextSequence_ == 0) ++nextSequence_;
    envelope.sequence = nextSequence_++;
    Transmit(envelope, now);
  }
}

// A resent envelope keeps its sequence number, so an acknowledgement of either copy settles it.
void Courier::Transmit(Envelope& envelope, Ticks now) {
  envelope.due = now + kResendInterval;
  outlet_.Send(envelope.path,
               Writer().u8(kReliable).u16(envelope.sequence).u8(0).bytes(*envelope.message).data());
}

}  // namespace korvo::server
