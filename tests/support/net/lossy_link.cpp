/*
 * Relays datagrams between members and the server, and from member to member, and loses, doubles
 * or delays them on the way. Each step of the network calls Pump, which collects what has come in,
 * lets Carry draw its fate and queue it by the tick at which it is due, and then sends what is
 * due.
 */
#include "tests/support/net/lossy_link.h"

#include <algorithm>

namespace korvo::test {
namespace {

// Longer than the server waits for a silent member.
constexpr os::Ticks kStandInLife = 120'000;

os::Socket LoopbackSocket() {
  os::Socket socket = os::Socket::Udp();
  socket.Bind({os::kLoopbackHost, 0});
  return socket;
}

void Drain(os::Socket& socket, const std::function<void(os::Address, std::vector<uint8_t>)>& take) {
  uint8_t buffer[server::kMaxDatagram];
  os::Address from;
  for (os::Transfer got = socket.ReceiveFrom(buffer, from); got.ok();
       got = socket.ReceiveFrom(buffer, from)) {
    take(from, {buffer, buffer + got.bytes});
  }
}

}  // namespace

LossyLink::LossyLink(TestNetwork& network, unsigned seed)
    : server_(network.address()),
      front_(LoopbackSocket()),
      random_(seed),
      pump_(network.OnStep([this] { Pump(); })) {}

LossyLink& LossyLink::Lose(double share) {
  loss_ = share;
  return *this;
}

LossyLink& LossyLink::Duplicate(double share) {
  duplication_ = share;
  return *this;
}

LossyLink& LossyLink::Delay(os::Ticks delay, os::Ticks jitter) {
  delay_ = delay;
  jitter_ = jitter;
  return *this;
}

void LossyLink::Pump() {
  Drain(front_, [&](os::Address member, auto bytes) { Carry({&StandInFor(member), server_, bytes}); });
  for (StandIn& standIn : standIns_) {
    Drain(standIn.socket, [&](os::Address from, auto bytes) {
      Carry({from == server_ ? &front_ : &StandInFor(from), standIn.member, bytes});
    });
  }
  while (!underWay_.empty() && underWay_.begin()->first <= os::NowTicks()) {
    const Parcel& parcel = underWay_.begin()->second;
    parcel.from->SendTo(parcel.bytes, parcel.to);
    underWay_.erase(underWay_.begin());
  }
  standIns_.remove_if(
      [](const StandIn& standIn) { return os::NowTicks() - standIn.lastUsed > kStandInLife; });
}

os::Socket& LossyLink::StandInFor(os::Address member) {
  auto standIn = std::find_if(standIns_.begin(), standIns_.end(),
                              [&](const StandIn& known) { return known.member == member; });
  // A list leaves its elements in place, so Pump's loop and the socket pointers in waiting parcels
  // survive the insertion.
  if (standIn == standIns_.end()) standIn = standIns_.insert(standIn, {member, LoopbackSocket()});
  standIn->lastUsed = os::NowTicks();
  return standIn->socket;
}

// A share of 0 never happens, since no draw is below 0, but it still uses up a draw.
bool LossyLink::Happens(double share) { return static_cast<double>(random_()) < share * std::mt19937::max(); }

void LossyLink::Carry(const Parcel& parcel) {
  if (Happens(loss_)) {
    ++lost_;
    return;
  }
  const bool twice = Happens(duplication_);
  duplicated_ += twice;
  for (int copies = twice ? 2 : 1; copies > 0; --copies) {
    // With a delay of 100 and a jitter of 50, each copy draws its own 100 to 150 ticks.
    underWay_.emplace(os::NowTicks() + delay_ + static_cast<os::Ticks>(random_()) % (jitter_ + 1), parcel);
  }
}

}  // namespace korvo::test
