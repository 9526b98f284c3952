// A reliable chat line, acknowledged by the server and echoed back as another member's line: the library
// beside ENet and beside bare UDP, in turn. Only the client's processor time counts.
#include <cmath>
#include <functional>

#include "bench/bench.h"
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
constexpr std::string_view kLine =
    "Has anyone seen the balloon that stood by the fountain a minute ago? It was red, and it was here now";
static_assert(kLine.size() == 100);

struct Costs {
  double library = 0;
  double datagrams = 0;  // bare UDP doing the library's four datagrams: line, its ack, the echo, its ack
  double echo = 0;       // bare UDP sending the line and receiving it back
  double enet = NAN;
  std::string failure;
};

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
    echo.u16(sequence).u8(0).u8(PKT_GROUP_DATA).u32(member).u32(0x40).bytes(kLine).u8(0);
    server.SendBytes(echo.view());
  }
}

Costs MeasureLines() {
  Client client;
  BareSocket bare;
  EnetLink enet;
  client.MeetEverybody(kMembers);
  Costs costs;
  if (enet.connected()) costs.enet = 0;
  const std::string line(kLine);
  const std::string envelope = Bytes("0D 0001 00 12 00000011 00000040") + line + '\0';
  const std::function<void(int)> contenders[] = {
      [&](int number) {
        costs.library += CpuSeconds([&] {
          csGrpSetOutText(client.group, line.c_str());
          csGrpSndData(client.group);
        });
        Echo(client.server, number);
        costs.library += client.Pump();
      },
      [&](int number) {
        costs.datagrams += bare.Send(envelope);
        Echo(bare.server, number);
        costs.datagrams += bare.ReceiveEach(2) + bare.Send(AckOfEcho(number));
      },
      [&](int) {
        costs.echo += bare.Send(line);
        for (const std::string& received : bare.server.Take()) {
          if (received == line) bare.server.SendBytes(received);
        }
        costs.echo += bare.ReceiveEach(1);
      },
      [&](int) {
        if (std::isnan(costs.enet)) return;
        costs.enet += enet.ClientSend(line);
        enet.ServerEcho();
        costs.enet += enet.ClientReceive();
      },
  };
  for (int number = 0; number < kLines; ++number) {
    for (size_t turn = 0; turn < std::size(contenders); ++turn) {
      contenders[(number + turn) % std::size(contenders)](number);
    }
  }
  if (raised[CSEvtGrpData] != 2 * kLines) return {.failure = "the library lost lines"};
  if (bare.received != 3 * kLines) return {.failure = "the bare socket lost datagrams"};
  if (!std::isnan(costs.enet) && enet.received != kLines) return {.failure = "ENet lost packets"};
  return costs;
}

double MedianRatio(double Costs::*over, double Costs::*under) {
  return MedianCostRatio(kRuns, &MeasureLines, over, under);
}

const Registration kChat(
    {"net/chat", "CPU for a chat line acknowledged and echoed, over bare UDP doing its four datagrams",
     Bound::kAtMost, 1.1, "x", [] { return MedianRatio(&Costs::library, &Costs::datagrams); }});
const Registration kChatEnet({"net/chat/enet", "the same, the library's over ENet's", Bound::kBelow, 1, "x",
                              [] { return MedianRatio(&Costs::library, &Costs::enet); }});
const Registration kChatEcho({"net/chat/echo", "the same, the library's over a bare UDP echo of the line",
                              Bound::kBeside, 0, "x",
                              [] { return MedianRatio(&Costs::library, &Costs::echo); }});
const Registration kChatEnetEcho({"net/chat/enet/echo", "the same, ENet's over a bare UDP echo of the line",
                                  Bound::kBeside, 0, "x",
                                  [] { return MedianRatio(&Costs::enet, &Costs::echo); }});

}  // namespace
}  // namespace korvo::bench
