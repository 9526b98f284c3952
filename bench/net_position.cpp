// A burst of position datagrams, one member each: the library beside ENet and beside the bare floors, in turn
// on the same datagrams. Only the receiving thread's processor time counts.
#include <cmath>
#include <functional>
#include <optional>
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

// The bursts are all made before any contender starts: strings made and freed between its bursts would leave
// the heap to a contender that allocates in another state than it finds in a program of its own.
std::vector<std::vector<std::string>> BurstsOf(int rounds) {
  std::vector<std::vector<std::string>> bursts(rounds);
  for (int step = 1; step <= rounds; ++step) {
    for (int member = 0; member < kMembers; ++member) {
      bursts[step - 1].push_back(Client::PositionOf(member, step));
    }
  }
  return bursts;
}

Costs MeasureBursts(const Contest& run) {
  const std::vector<std::vector<std::string>> bursts = BurstsOf(run.rounds);
  if (bursts.front().front().size() != kDatagramSize) return {.failure = "the datagrams are not of 40 bytes"};
  // Only the contenders that take part are made: a counted one runs in a process that holds only itself.
  std::optional<Client> client;
  std::optional<BareSocket> bare;
  std::optional<EnetLink> enet;
  Costs costs;
  if (run.Takes(kLibrary)) {
    client.emplace();
    csSessionSetHorizonCount(client->session, kMembers);
    client->MeetEverybody(kMembers);
  }
  const CSHandle pumped = run.pumped != 0 || !client ? run.pumped : client->session;
  if (run.Takes(kRecvfrom) || run.Takes(kBatched)) bare.emplace();
  if (run.Takes(kEnet)) enet.emplace();
  if (enet && enet->connected()) costs.enet = 0;
  const auto sendAll = [](const std::vector<std::string>& burst, auto&& send) {
    for (const std::string& datagram : burst) send(datagram);
  };
  const std::function<void(const std::vector<std::string>&)> contenders[] = {
      [&](const auto& burst) {
        sendAll(burst, [&](const std::string& datagram) { client->server.SendBytes(datagram); });
        costs.library += client->Pump(pumped);
      },
      [&](const auto& burst) {
        sendAll(burst, [&](const std::string& datagram) { bare->server.SendBytes(datagram); });
        costs.recvfrom += bare->ReceiveEach(kMembers);
      },
      [&](const auto& burst) {
        sendAll(burst, [&](const std::string& datagram) { bare->server.SendBytes(datagram); });
        costs.batched += bare->ReceiveBatched();
      },
      [&](const auto& burst) {
        if (std::isnan(costs.enet)) return;
        sendAll(burst, [&](const std::string& datagram) { enet->ServerSend(datagram); });
        costs.enet += enet->ClientReceive();
      },
  };
  int floors = 0;  // of the bare socket's, that take part
  for (const int floor : {kRecvfrom, kBatched}) floors += run.Takes(floor);
  for (int step = 1; step <= run.rounds; ++step) {
    // Each in turn goes first, so that none always finds the caches as another left them.
    for (size_t turn = 0; turn < std::size(contenders); ++turn) {
      const size_t contender = (step + turn) % std::size(contenders);
      if (run.Takes(static_cast<int>(contender))) contenders[contender](bursts[step - 1]);
    }
  }
  const int datagrams = run.rounds * kMembers;
  if (client && raised[CSEvtAvatarMoved] != datagrams) return {.failure = "the library lost datagrams"};
  if (bare && bare->received != floors * datagrams) return {.failure = "the bare socket lost datagrams"};
  if (enet && !std::isnan(costs.enet) && enet->received != datagrams) return {.failure = "ENet lost packets"};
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
const Workload kCountedBatched("position/batched", [](int bursts) { return Counted({bursts, kBatched}); });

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
const Registration kInstructionsBatched(
    {"net/position/instructions/batched", "the same, a batched bare recvmmsg's, per datagram", Bound::kBeside,
     0, "ins", [] { return InstructionsPerUnit("position/batched", kCountedBursts) / kMembers; }});
const Registration kAllocations({"net/position/allocations",
                                 "allocations of the library for a position datagram to its event",
                                 Bound::kAtMost, 0, "",
                                 [] { return AllocationsPerUnit("position", kCountedBursts) / kMembers; }});

}  // namespace
}  // namespace korvo::bench
