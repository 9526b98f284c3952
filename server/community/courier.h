#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "server/wire/path.h"

namespace korvo::server {

/** A message that many members are sent is held once. */
using SharedBytes = std::shared_ptr<const Bytes>;

inline SharedBytes Share(const Writer& message) { return std::make_shared<const Bytes>(message.data()); }

/** Delivers messages to one member in envelopes, which it resends until they are acknowledged. */
class Courier {
 public:
  /** Clients handle envelopes as they arrive, and a lost one arrives late. So some have to wait. */
  enum class Order {
    kAny,
    /** Waits for the kInTurn one before it. */
    kInTurn,
    /** Tells that somebody or something has gone, and waits for all other news. Had it overtaken them, the
     *  client would drop the last words of who has gone, or take a late arrival notice for a return. */
    kFarewell,
  };

  Courier(Outlet& outlet, std::uint16_t firstSequence) : outlet_(outlet), nextSequence_(firstSequence) {}

  void Post(const Path& path, SharedBytes message, Order order, Ticks now);
  void Acknowledge(std::uint16_t sequence, Ticks now);
  void ResendDue(Ticks now);

  /** True when the member has fallen too far behind to be worth keeping. */
  bool IsSwamped() const;
  /** True while news of a departure waits for what was sent before it. */
  bool HoldsFarewell() const;

 private:
  struct Envelope {
    Path path;
    SharedBytes message;
    Order order;
    std::uint16_t sequence = 0;
    Ticks due = 0;
  };

  bool MayLeave(const Envelope& envelope) const;
  void SendWaiting(Ticks now);
  void Transmit(Envelope& envelope, Ticks now);

  Outlet& outlet_;
  std::uint16_t nextSequence_;
  std::vector<Envelope> inFlight_;
  std::deque<Envelope> waiting_;
};

}  // namespace korvo::server
