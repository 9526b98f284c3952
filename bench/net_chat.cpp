// A reliable chat line, acknowledged by the server and echoed back as another member's line: the library
// beside ENet and beside bare UDP, in turn. Only the client's processor time counts.
#include <cmath>
#include <functional>
#include <optional>

#include "bench/bench.h"
#include "bench/counted.h"
#include "bench/enet_link.h"
#include "bench/net_client.h"
#include "bench/net_floors.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

using test::Bytes;

constexpr int kRuns = 7;
constexpr int kLines = 300;
constexpr int kMembers = 8;
constexpr int kCountedLines = 100;

// The values index the contenders array in MeasureLines, so both must keep the same order.
enum Contender { kLibrary, kDatagrams, kEcho, kEnet, kContenders };

constexpr std::string_view kLine =
    "Has anyone seen the balloon that stood by the fountain a minute ago? It was red, and it was here now";
static_assert(kLine.size() == 100);

// Seconds of the client's processor time, summed over all the lines of one run. The ENet cost
// stays NaN unless its link connects, which makes any ratio with it NaN as well.
struct Costs {
  double library = 0;
  double datagrams = 0;  // bare UDP doing the library's four datagrams: line, its ack, the echo, its ack
  double echo = 0;       // bare UDP sending the line and receiving it back
  double enet = NAN;
  std::string failure;
};

// Skips the type byte and copies the two bytes of the sequence: an envelope that starts 0D 0001 is
// acknowledged with 0001.
std::string AckOf(std::string_view envelope) {
  return PacketWriter(PKT_ACK).bytes(envelope.substr(1, 2)).take();
}

// The echo of line N travels under sequence N + 1, as Echo sends it.
std::string AckOfEcho(int line) { return PacketWriter(PKT_ACK).u16(static_cast<uint16_t>(line + 1)).take(); }

// The server's answer to a line: its acknowledgement, then the line as another member's.
void Echo(test::UdpHost& server, int line) {
  for (const std::string& envelope : server.Take(PKT_RELIABLE)) {
    server.SendBytes(AckOf(envelope));
    const auto sequence = static_cast<uint16_t>(line + 1);
    const uint32_t member = kFirstMember + line % kMembers;
    PacketWriter echo(PKT_RELIABLE);
    // 0x40 is the group that the Client constructor was given in the server's answer; the last
    // byte ends the text.
    echo.u16(sequence).u8(0).u8(PKT_GROUP_DATA).u32(member).u32(0x40).bytes(kLine).u8(0);
    server.SendBytes(echo.view());
  }
}

// Sends run.rounds lines through each contender that takes part and returns their costs, or a
// failure if the counts of what arrived do not add up. Server work is done between the timed
// calls, so it stays out of the costs.
Costs MeasureLines(const Contest& run) {
  // Only the contenders that take part are made: a counted one runs in a process that holds only itself.
  std::optional<Client> client;
  std::optional<BareSocket> bare;
  std::optional<EnetLink> enet;
  Costs costs;
  if (run.Takes(kLibrary)) {
    client.emplace();
    client->MeetEverybody(kMembers);
  }
  // Zero stands for the client's own session, which is not known until the client exists.
  const CSHandle pumped = run.pumped != 0 || !client ? run.pumped : client->session;
  // Both bare contenders share one socket, so its received counter holds the datagrams of the two
  // together.
  if (run.Takes(kDatagrams) || run.Takes(kEcho)) bare.emplace();
  if (run.Takes(kEnet)) enet.emplace();
  if (enet && enet->connected()) costs.enet = 0;
  const std::string line(kLine);
  // Laid out like the library's envelope: 13 bytes of head, the 100 of the line and a terminator,
  // 114 in all. It is built once, outside the timing, and its sequence stays at 1.
  const std::string envelope = Bytes("0D 0001 00 12 00000011 00000040") + line + '\0';
  // In the order of Contender. A lambda uses its contender unchecked, so it may be called only
  // when run.Takes allowed that contender to be made.
  const std::function<void(int)> contenders[] = {
      [&](int number) {
        costs.library += CpuSeconds([&] {
          csGrpSetOutText(client->group, line.c_str());
          csGrpSndData(client->group);
        });
        Echo(client->server, number);
        // The pump takes in both the acknowledgement and the echo, and delivers their events.
        costs.library += client->Pump(pumped);
      },
      [&](int number) {
        // The line goes out, Echo answers with two datagrams, and the client acknowledges the
        // echo: four in all.
        costs.datagrams += bare->Send(envelope);
        Echo(bare->server, number);
        costs.datagrams += bare->ReceiveEach(2) + bare->Send(AckOfEcho(number));
      },
      [&](int) {
        costs.echo += bare->Send(line);
        for (const std::string& received : bare->server.Take()) {
          // The server is shared with the datagrams contender, whose last acknowledgement may be
          // waiting here; only the line itself is sent back.
          if (received == line) bare->server.SendBytes(received);
        }
        costs.echo += bare->ReceiveEach(1);
      },
      [&](int) {
        if (std::isnan(costs.enet)) return;
        costs.enet += enet->ClientSend(line);
        enet->ServerEcho();
        costs.enet += enet->ClientReceive();
      },
  };
  for (int number = 0; number < run.rounds; ++number) {
    for (size_t turn = 0; turn < std::size(contenders); ++turn) {
      // Shifts the starting contender each round: round 0 runs 0, 1, 2, 3 and round 1 runs 1, 2,
      // 3, 0. Over 300 rounds each goes first 75 times.
      const size_t contender = (number + turn) % std::size(contenders);
      if (run.Takes(static_cast<int>(contender))) contenders[contender](number);
    }
  }
  // The four datagrams bring two back, the echo one.
  const int received = (run.Takes(kDatagrams) ? 2 : 0) + (run.Takes(kEcho) ? 1 : 0);
  // Each line has to raise the event twice, so 300 lines need 600. A cost with lines missing would
  // look too cheap.
  if (client && raised[CSEvtGrpData] != 2 * run.rounds) return {.failure = "the library lost lines"};
  if (bare && bare->received != received * run.rounds) return {.failure = "the bare socket lost datagrams"};
  // A link that never connected is no failure here: the other contenders' costs remain usable.
  if (enet && !std::isnan(costs.enet) && enet->received != run.rounds)
    return {.failure = "ENet lost packets"};
  // With ENet alone there is nothing else to report, so the missing connection becomes the
  // failure.
  if (run.only == kEnet && std::isnan(costs.enet)) return {.failure = "ENet does not connect"};
  return costs;
}

Costs MeasureAll() { return MeasureLines({kLines}); }

// The counted workloads: a length is that many lines.
std::string Counted(const Contest& run) { return MeasureLines(run).failure; }
// InstructionRatio and its like find a workload by this name, so the strings in the registrations
// below must match it.
const Workload kCountedLibrary("chat", [](int lines) { return Counted({lines, kLibrary}); });
const Workload kCountedAll("chat/all", [](int lines) { return Counted({lines, kLibrary, CSAllSessions}); });
const Workload kCountedEnet("chat/enet", [](int lines) { return Counted({lines, kEnet}); });
const Workload kCountedDatagrams("chat/datagrams", [](int lines) { return Counted({lines, kDatagrams}); });

// The two member pointers pick which costs are divided, so one measuring function serves every
// pair of contenders.
double MedianRatio(double Costs::*over, double Costs::*under) {
  return MedianCostRatio(kRuns, &MeasureAll, over, under);
}

// The library may cost a tenth more than the bare socket: 1.1 is met, 1.2 is missed.
const Registration kChat(
    {"net/chat", "CPU for a chat line acknowledged and echoed, over bare UDP doing its four datagrams",
     Bound::kAtMost, 1.1, "x", [] { return MedianRatio(&Costs::library, &Costs::datagrams); }});
// Strictly below, so equal cost is a miss, whereas the instruction ratio further down accepts a
// tie.
const Registration kChatEnet({"net/chat/enet", "the same, the library's over ENet's", Bound::kBelow, 1, "x",
                              [] { return MedianRatio(&Costs::library, &Costs::enet); }});
// The 0 is no target: Report prints "(beside)" in its place and Run leaves the figure out of the
// total.
const Registration kChatEcho({"net/chat/echo", "the same, the library's over a bare UDP echo of the line",
                              Bound::kBeside, 0, "x",
                              [] { return MedianRatio(&Costs::library, &Costs::echo); }});
const Registration kChatEnetEcho({"net/chat/enet/echo", "the same, ENet's over a bare UDP echo of the line",
                                  Bound::kBeside, 0, "x",
                                  [] { return MedianRatio(&Costs::enet, &Costs::echo); }});

const Registration kInstructions(
    {"net/chat/instructions", "user-space instructions for a chat line acknowledged and echoed, over ENet's",
     Bound::kAtMost, 1, "x", [] { return InstructionRatio("chat", "chat/enet", kCountedLines); }});
const Registration kInstructionsAll({"net/chat/instructions/all",
                                     "the same, pumped with CSAllSessions over pumped by its session",
                                     Bound::kAtMost, 1.1, "x",
                                     [] { return InstructionRatio("chat/all", "chat", kCountedLines); }});
const Registration kInstructionsOwn({"net/chat/instructions/count", "the same, the library's, per line",
                                     Bound::kBeside, 0, "ins",
                                     [] { return InstructionsPerUnit("chat", kCountedLines); }});
const Registration kInstructionsEnet({"net/chat/instructions/enet", "the same, ENet's, per line",
                                      Bound::kBeside, 0, "ins",
                                      [] { return InstructionsPerUnit("chat/enet", kCountedLines); }});
const Registration kInstructionsDatagrams(
    {"net/chat/instructions/datagrams", "the same, bare UDP doing its four datagrams, per line",
     Bound::kBeside, 0, "ins", [] { return InstructionsPerUnit("chat/datagrams", kCountedLines); }});
// At most 0, so even one allocation in 100 lines, 0.01 per line, misses the target.
const Registration kAllocations({"net/chat/allocations",
                                 "allocations of the library for a chat line and its echo", Bound::kAtMost, 0,
                                 "", [] { return AllocationsPerUnit("chat", kCountedLines); }});

}  // namespace
}  // namespace korvo::bench
