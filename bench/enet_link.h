// ENet on the same workloads, as a comparison. Built only where ENet was found; the product never uses it.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench.h"

namespace korvo::bench {

/** A client and a server host of ENet, connected over loopback; only the client's work is timed. */
class EnetLink {
 public:
  /** Why ENet cannot be measured here; empty when it can. */
  static std::string Missing();

  EnetLink();
  ~EnetLink();
  EnetLink(const EnetLink&) = delete;
  EnetLink& operator=(const EnetLink&) = delete;

  bool connected() const;

  /** The server sends an unreliable packet, in a datagram of its own. */
  void ServerSend(std::string_view payload);
  /** The server takes what has come, and sends each packet back reliably, with the acknowledgements due. */
  void ServerEcho();

  /** Processor time for the client to send a reliable packet. */
  double ClientSend(std::string_view payload);
  /** Processor time for the client to take every packet that has come, and to send the acknowledgements due.
   */
  double ClientReceive();

  /** Packets the client has received so far. */
  int received = 0;

 private:
  struct Hosts;
  std::unique_ptr<Hosts> hosts_;
};

/** The median over `runs` runs of `measure` of one of its costs over another. A run that failed, or a figure
 *  of ENet where ENet could not be measured (its cost left NaN), is unmeasured, with the reason. */
template <typename Costs>
double MedianCostRatio(int runs, Costs (*measure)(), double Costs::*over, double Costs::*under) {
  return Median(runs, [&] {
    const Costs costs = measure();
    if (!costs.failure.empty()) return Unmeasured(costs.failure);
    if (std::isnan(costs.enet) && (over == &Costs::enet || under == &Costs::enet)) {
      return Unmeasured(EnetLink::Missing().empty() ? "ENet does not connect" : EnetLink::Missing());
    }
    return costs.*over / costs.*under;
  });
}

}  // namespace korvo::bench
