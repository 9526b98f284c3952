// The network library through its public functions. The server is played by hand, and only the client's
// processor time counts.
#include <array>
#include <cmath>
#include <map>

#include "bench/bench.h"
#include "korvo/csapi.h"
#include "netlib/transport/chnpack.h"
#include "platform/os/strings.h"
#include "tests/support/wire/wire.h"

namespace korvo::bench {
namespace {

using test::Bytes;
using test::UdpHost;

constexpr int kRuns = 7;
constexpr int kCycles = 300;
constexpr int kPacketsPerCycle = 10;
constexpr int kHorizon = 8;
constexpr int kEntriesPerPacket = 20;

constexpr uint32_t kScene = 0x70;
constexpr uint32_t kFirstMember = 0x1000;
constexpr const char* kLine = "A line of chat, about as long as most of them are.";

std::map<int, int> raised;  // by event code

int Count(int code, CSHandle, int32_t value) {
  if (value == 0) ++raised[code];
  return 0;
}

// A client that has entered a scene and its public group.
class Client {
 public:
  Client() {
    csInit(0, nullptr, 17, 0);
    csSetUseVersionServer(0);
    session = csSessionCreate();
    raised.clear();
    for (const int code : {CSEvtAvatarMoved, CSEvtGrpData, CSEvtAvatarNew, CSEvtGrpMemberList}) {
      csRegisterHandler(session, code, Count);
      csActivateEvent(session, code, 1);
    }
    csSessionSetServer(session, "127.0.0.1", server.address().port);
    csAvatarSetNickname(csSessionGetMyAvatar(session), "ada");
    csAvatarSetPosition(csSessionGetMyAvatar(session), 0, 0, 0, 0, 1, 0, 0);
    csSceneSetName(session, "plaza");
    csSessionReqOpen(session, 0);
    AnswerLast("14 00000005 SSSS 00000071");
    csSessionReqOpenScene(session, 1, 0);
    AnswerLast("02 00000000 SSSS 00000011 00000070");
    group = csGrpReqStart(session, 1, 0, "Public", nullptr);
    AnswerLast("11 00000070 SSSS 00000040 00000000 00000001 06'Public'");
  }
  ~Client() { csExit(0); }

  /** One cycle of the main loop; returns its processor time. */
  double Pump() {
    return CpuSeconds([this] {
      csReceiveEvents(session, 100);
      while (csProcessEvent(session) > 0) {
      }
    });
  }

  /** Sends `head` and a count of entries for each few members; returns the client's time. */
  double Tell(const std::string& head, int members, void (*writeEntry)(PacketWriter&, int member)) {
    double seconds = 0;
    for (int first = 0; first < members; first += kEntriesPerPacket) {
      const int count = std::min(kEntriesPerPacket, members - first);
      PacketWriter out;
      out.bytes(head).u8(static_cast<uint8_t>(count));
      for (int member = first; member < first + count; ++member) writeEntry(out, member);
      server.SendBytes(out.view());
      seconds += Pump();
    }
    return seconds;
  }

  /** Learns who is there, where they are, and that they are in the group; returns the client's time. */
  double MeetEverybody(int members) {
    csAvatarReqAll(session, 0);
    double seconds =
        Tell(HeadOfAnswer(Format("17 00000000 SSSS 15 00000070 %08X", members)), members, WriteAvatar);
    seconds += Tell(NeighboursHead(), members,
                    [](PacketWriter& out, int member) { WriteNeighbour(out, member, 0); });
    seconds += CpuSeconds([this] { csSessionSndMyPosition(session); });
    csGrpReqMemberList(group, 0);
    return seconds + Tell(HeadOfAnswer(Format("1D 00000070 SSSS 06 00000040 %08X", members)), members,
                          [](PacketWriter& out, int member) { out.u32(kFirstMember + member).u32(0); });
  }

  static std::string NeighboursHead() {
    constexpr size_t kOriginAndNobodyGone = 6;  // zero bytes, up to the number of updates
    return PacketWriter(PKT_NEIGHBOURS).u32(kScene).bytes(std::string(kOriginAndNobodyGone, 0)).take();
  }

  // Members stand in no order of distance.
  static void WriteNeighbour(PacketWriter& out, int member, int step) {
    out.u32(kFirstMember + member);
    for (const int32_t offset : {member * 7919 % 10'007, 0, step}) chibuildPackCoord(out, offset);
    out.u32(0x00640000);
  }

  UdpHost server;
  CSHandle session;
  CSHandle group;

 private:
  static void WriteAvatar(PacketWriter& out, int member) {
    out.u32(kFirstMember + member).text(Format("m%d", member * 7919 % 10'007));
    out.u8(4).u32(17 << 24).u8(103).address({os::kLoopbackHost, 9});
  }

  std::string HeadOfAnswer(const std::string& notation) {
    return Bytes(test::WithSequenceOf(server.TakeLast(), notation));
  }

  void AnswerLast(const std::string& notation) {
    server.SendBytes(HeadOfAnswer(notation));
    Pump();
  }
};

// The yardstick: a socket that only sends and receives.
class BareSocket {
 public:
  BareSocket() {
    socket_.Bind({os::kLoopbackHost, 0});
    server.client = socket_.LocalAddress();
  }

  double SendCycle(std::string_view packet) {
    const os::Address to = server.address();
    return CpuSeconds([&] {
      for (int i = 0; i < kPacketsPerCycle; ++i) socket_.SendTo(AsBytes(packet), to);
    });
  }

  double ReceiveCycle() {
    return CpuSeconds([this] {
      os::Address from;
      for (int i = 0; i < kPacketsPerCycle; ++i) socket_.ReceiveFrom(buffer_, from);
    });
  }

  UdpHost server;

 private:
  os::Socket socket_ = os::Socket::Udp();
  std::array<uint8_t, kMaxPacket> buffer_;
};

void AcknowledgeAll(UdpHost& server) {
  for (const std::string& envelope : server.Take(PKT_RELIABLE)) {
    server.SendBytes(PacketWriter(PKT_ACK).bytes(envelope.substr(1, 2)).view());
  }
}

double PositionRatio() {
  Client client;
  BareSocket bare;
  client.MeetEverybody(kHorizon);
  double ours = 0;
  double yardstick = 0;
  for (int cycle = 0, step = 1; cycle < kCycles; ++cycle) {
    std::vector<std::string> packets;
    for (; packets.size() < kPacketsPerCycle; ++step) {
      PacketWriter out;
      Client::WriteNeighbour(out.bytes(Client::NeighboursHead()).u8(1), step % kHorizon, step);
      packets.push_back(out.take());
    }
    for (const std::string& packet : packets) client.server.SendBytes(packet);
    ours += client.Pump();
    for (const std::string& packet : packets) bare.server.SendBytes(packet);
    yardstick += bare.ReceiveCycle();
  }
  return raised[CSEvtAvatarMoved] == kCycles * kPacketsPerCycle ? ours / yardstick : NAN;
}

double ChatRatio() {
  Client client;
  BareSocket bare;
  const std::string envelope = Bytes("0D 0001 00 12 00000011 00000040") + kLine + '\0';
  double ours = 0;
  double yardstick = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ours += CpuSeconds([&] {
      for (int i = 0; i < kPacketsPerCycle; ++i) {
        csGrpSetOutText(client.group, kLine);
        csGrpSndData(client.group);
      }
    });
    AcknowledgeAll(client.server);
    ours += client.Pump();
    yardstick += bare.SendCycle(envelope);
    AcknowledgeAll(bare.server);
    yardstick += bare.ReceiveCycle();
  }
  return raised[CSEvtGrpData] == kCycles * kPacketsPerCycle ? ours / yardstick : NAN;
}

double SecondsToEnter(int members) {
  const double seconds = Client().MeetEverybody(members);
  return raised[CSEvtAvatarNew] == members && raised[CSEvtGrpMemberList] == 1 ? seconds : NAN;
}

const Registration position({"net/position",
                             "CPU for a position datagram up to its public event, over a bare recvfrom",
                             Bound::kAtMost, 1.5, "x", [] { return Median(kRuns, PositionRatio); }});

const Registration chat({"net/chat", "CPU for an acknowledged chat line, over a bare send and receive",
                         Bound::kAtMost, 1.5, "x", [] { return Median(kRuns, ChatRatio); }});

const Registration enter({"net/enter", "the library entering a scene of 2,000, over one of 200",
                          Bound::kAtMost, 15, "x", [] {
                            return Median(kRuns, [] { return SecondsToEnter(2000) / SecondsToEnter(200); });
                          }});

}  // namespace
}  // namespace korvo::bench
