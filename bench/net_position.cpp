// A burst of position datagrams, one member each: the library beside ENet and beside the bare floors, in turn
// on the same datagrams. Only the receiving thread's processor time counts.
#include <cmath>
#include <functional>
#include <vector>

#include "bench/bench.h"
#include "bench/counted.h"
#include "bench/enet_link.h"
#include "bench/net_client.h"
#include "bench/net_floors.h"

namespace korvo::bench {
namespace {

constexpr int kRuns = 7;
constexpr int kBursts = 100;
constexpr int kMembers = 100;  // and datagrams in a burst
constexpr size_t kDatagramSize = 40;
constexpr int kCountedBursts = 20;

enum Contender { kLibrary, kRecvfrom, kBatched, kEnet, kContenders };

// Processor time for all the bursts.
struct Costs {
  double library = 0;
  double recvfrom = 0;  // one system call a datagram
  double batched = 0;   // recvmmsg, as many a call as the library takes
  double enet = NAN;
  std::string failure;
};

Costs MeasureBursts(const Contest& run) {
  Client client;
  const CSHandle pumped = run.pumped == 0 ? client.session : run.pumped;
  BareSocket bare;
  EnetLink enet;
  csSessionSetHorizonCount(client.session, kMembers);
  client.MeetEverybody(kMembers);
  Costs costs;
  if (enet.connected()) costs.enet = 0;
  const auto sendAll = [](const std::vector<std::string>& burst, auto&& send) {
    for (const std::string& datagram : burst) send(datagram);
  };
  const std::function<void(const std::vector<std::string>&)> contenders[] = {
      [&](const auto& burst) {
        sendAll(burst, [&](const std::string& datagram) { client.server.SendBytes(datagram); });
        costs.library += client.Pump(pumped);
      },
      [&](const auto& burst) {
        sendAll(burst, [&](const std::string& datagram) { bare.server.SendBytes(datagram); });
        costs.recvfrom += bare.ReceiveEach(kMembers);
      },
      [&](const auto& burst) {
        sendAll(burst, [&](const std::string& datagram) { bare.server.SendBytes(datagram); });
        costs.batched += bare.ReceiveBatched();
      },
      [&](const auto& burst) {
        if (std::isnan(costs.enet)) return;
        sendAll(burst, [&](const std::string& datagram) { enet.ServerSend(datagram); });
        costs.enet += enet.ClientReceive();
      },
  };
  for (int step = 1; step <= run.rounds; ++step) {
    std::vector<std::string> burst;
    for (int member = 0; member < kMembers; ++member) burst.push_back(Client::PositionOf(member, step));
    if (burst.front().size() != kDatagramSize) return {.failure = "the datagrams are not of 40 bytes"};
    // Each in turn goes first, so that none always finds the caches as another left them.
    for (size_t turn = 0; turn < std::size(contenders); ++turn) {
      const size_t contender = (step + turn) % std::size(contenders);
      if (run.Takes(static_cast<int>(contender))) contenders[contender](burst);
    }
  }
  const int datagrams = run.rounds * kMembers;
  const bool all = run.only == Contest::kEveryone;
  if (run.Takes(kLibrary) && raised[CSEvtAvatarMoved] != datagrams)
    return {.failure = "the library lost datagrams"};
  if (all && bare.received != 2 * datagrams) return {.failure = "the bare socket lost datagrams"};
  if (run.Takes(kEnet) && !std::isnan(costs.enet) && enet.received != datagrams)
    return {.failure = "ENet lost packets"};
  if (run.only == kEnet && std::isnan(costs.enet)) return {.failure = "ENet does not connect"};
  return costs;
}

Costs MeasureAll() { return MeasureBursts({kBursts}); }

// The counted workloads: a length is that many bursts.
std::string Counted(const Contest& run) { return MeasureBursts(run).failure; }
const Workload kCountedLibrary("position", [](int bursts) { return Counted({bursts, kLibrary}); });
const Workload kCountedAll("position/all", [](int bursts) {
  return Counted({bursts, kLibrary, CSAllSessions});
});
const Workload kCountedEnet("position/enet", [](int bursts) { return Counted({bursts, kEnet}); });

double MedianRatio(double Costs::*over, double Costs::*under) {
  return MedianCostRatio(kRuns, &MeasureAll, over, under);
}

const Registration kPosition(
    {"net/position",
     "CPU for 100 position datagrams of 40 bytes to their events, over a batched bare recvmmsg",
     Bound::kAtMost, 1.2, "x", [] { return MedianRatio(&Costs::library, &Costs::batched); }});
const Registration kPositionEnet({"net/position/enet", "the same, the library's over ENet's", Bound::kBelow,
                                  1, "x", [] { return MedianRatio(&Costs::library, &Costs::enet); }});
const Registration kPositionEnetFloor({"net/position/enet/batched",
                                       "the same, ENet's over a batched bare recvmmsg", Bound::kBeside, 0,
                                       "x", [] { return MedianRatio(&Costs::enet, &Costs::batched); }});
const Registration kPositionRecvfrom({"net/position/recvfrom",
                                      "the same, the library's over a bare recvfrom for each datagram",
                                      Bound::kBeside, 0, "x",
                                      [] { return MedianRatio(&Costs::library, &Costs::recvfrom); }});

const Registration kInstructions(
    {"net/position/instructions", "user-space instructions for a position datagram to its event, over ENet's",
     Bound::kAtMost, 1, "x", [] { return InstructionRatio("position", "position/enet", kCountedBursts); }});
const Registration kInstructionsAll(
    {"net/position/instructions/all", "the same, pumped with CSAllSessions over pumped by its session",
     Bound::kAtMost, 1.1, "x", [] { return InstructionRatio("position/all", "position", kCountedBursts); }});
const Registration kInstructionsOwn({"net/position/instructions/count",
                                     "the same, the library's, per datagram", Bound::kBeside, 0, "ins", [] {
                                       return InstructionsPerUnit("position", kCountedBursts) / kMembers;
                                     }});
const Registration kInstructionsEnet({"net/position/instructions/enet", "the same, ENet's, per datagram",
                                      Bound::kBeside, 0, "ins", [] {
                                        return InstructionsPerUnit("position/enet", kCountedBursts) /
                                               kMembers;
                                      }});
const Registration kAllocations({"net/position/allocations",
                                 "allocations of the library for a position datagram to its event",
                                 Bound::kAtMost, 0, "",
                                 [] { return AllocationsPerUnit("position", kCountedBursts) / kMembers; }});

}  // namespace
}  // namespace korvo::bench
