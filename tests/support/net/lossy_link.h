#pragma once

#include <list>
#include <map>
#include <random>
#include <vector>

#include "platform/os/socket.h"
#include "tests/support/net/test_network.h"

namespace korvo::test {

/** A bad UDP line to the server: members log in at its port. What they send each other crosses it too.
 *  The same seed and the same traffic meet the same fate. */
class LossyLink {
 public:
  LossyLink(TestNetwork& network, unsigned seed);

  int port() const { return front_.LocalAddress().port; }

  LossyLink& Lose(double share);
  LossyLink& Duplicate(double share);
  /** Each datagram takes `delay` and up to `jitter` more, which reorders them. */
  LossyLink& Delay(os::Ticks delay, os::Ticks jitter = 0);

  int lost() const { return lost_; }
  int duplicated() const { return duplicated_; }

 private:
  struct Parcel {
    os::Socket* from;
    os::Address to;
    std::vector<uint8_t> bytes;
  };

  struct StandIn {
    os::Address member;
    os::Socket socket;
    os::Ticks lastUsed = 0;
  };

  void Pump();
  os::Socket& StandInFor(os::Address member);
  bool Happens(double share);
  void Carry(const Parcel& parcel);

  os::Address server_;
  os::Socket front_;
  /** The socket by which the server and the other members know each member. In the order of their coming,
   *  so that the ports which the system hands out have no say in who meets which fate. */
  std::list<StandIn> standIns_;
  std::multimap<os::Ticks, Parcel> underWay_;

  std::mt19937 random_;
  double loss_ = 0;
  double duplication_ = 0;
  os::Ticks delay_ = 0;
  os::Ticks jitter_ = 0;
  int lost_ = 0;
  int duplicated_ = 0;
  TestNetwork::Pump pump_;
};

}  // namespace korvo::test
