/*
 * Drives the library as one client while the code itself plays the server, answering each request
 * with a hand-written packet. The constructor goes through session, scene and group in that order,
 * and MeetEverybody then fills the scene by way of Tell. Pump times the library's work and lets
 * its handlers run, which count events in the global array raised.
 */
#include "bench/net_client.h"

#include <algorithm>

#include "bench/bench.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

using test::Bytes;

constexpr int kEntriesPerPacket = 20;

// Where the client stands, in metres, and how far the members are from it, in hundredths: far enough for
// every coordinate of a position datagram to take four bytes, so that each datagram has 40.
constexpr float kOwnPlace[] = {20'000, 150, -30'000};
constexpr int32_t kFarthest = 10'007;
constexpr int32_t kAway = 1'100'000;

// The code indexes raised directly, so a handler may be registered only for codes that the array
// covers.
int Count(int code, CSHandle, int32_t value) {
  if (value == 0 || code == CSEvtGrpData) ++raised[code];
  return 0;
}

std::string NeighboursHead() {
  PacketWriter out(PKT_NEIGHBOURS);
  out.u32(kScene);
  for (const float coordinate : kOwnPlace) chibuildPackCoord(out, static_cast<int32_t>(coordinate * 100));
  return out.u8(0).u8(0).u8(0).take();  // nobody gone
}

// Members stand in no order of distance.
void WriteNeighbour(PacketWriter& out, int member, int step) {
  out.u32(kFirstMember + member);
  // The first offset scatters the members: 7919 and 10007 are primes, so it does not repeat below
  // 10,007 members. The last one grows with the step, so successive steps never put a member in
  // the same place. Member 2 at step 4 gets 1105831, -1100001 and 1100004.
  for (const int32_t offset : {kAway + member * 7919 % kFarthest, -kAway - step % 3, kAway + step}) {
    chibuildPackCoord(out, offset);
  }
  out.u32(0x00640000);
}

void WriteAvatar(PacketWriter& out, int member) {
  out.u32(kFirstMember + member).text(Format("m%d", member * 7919 % kFarthest));
  out.u8(4).u32(17 << 24).u8(103).address({os::kLoopbackHost, 9});
}

}  // namespace

// Global, so the counts can still be read after the client is gone; each new client sets them to
// zero.
std::array<int, CSEvtShFieldNew + 1> raised;

Client::Client() {
  csInit(0, nullptr, 17, 0);
  csSetUseVersionServer(0);
  session = csSessionCreate();
  raised = {};
  for (const int code : {CSEvtAvatarMoved, CSEvtGrpData, CSEvtAvatarNew, CSEvtGrpMemberList}) {
    csRegisterHandler(session, code, Count);
    csActivateEvent(session, code, 1);
  }
  csSessionSetServer(session, "127.0.0.1", server.address().port);
  csAvatarSetNickname(csSessionGetMyAvatar(session), "ada");
  csAvatarSetPosition(csSessionGetMyAvatar(session), kOwnPlace[0], kOwnPlace[1], kOwnPlace[2], 0, 1, 0, 0);
  csSceneSetName(session, "plaza");
  csSessionReqOpen(session, 0);
  // Each request is answered before the next is made, because the answer takes its sequence from
  // the server's latest datagram.
  AnswerLast("14 00000005 SSSS 00000071");
  csSessionReqOpenScene(session, 1, 0);
  AnswerLast("02 00000000 SSSS 00000011 00000070");
  group = csGrpReqStart(session, 1, 0, "Public", nullptr);
  AnswerLast("11 00000070 SSSS 00000040 00000000 00000001 06'Public'");
}

Client::~Client() { csExit(0); }

double Client::Pump(CSHandle pumped) {
  return CpuSeconds([pumped] {
    csReceiveEvents(pumped, 100);
    while (csProcessEvent(pumped) > 0) {
    }
  });
}

// Sends the entries in packets of at most 20, pumping after each: 45 members make 20, 20 and 5.
// The head must end where the count byte belongs. Building and sending are not timed.
double Client::Tell(const std::string& head, int members, void (*writeEntry)(PacketWriter&, int member)) {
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

double Client::MeetEverybody(int members) {
  csAvatarReqAll(session, 0);
  double seconds =
      Tell(HeadOfAnswer(Format("17 00000000 SSSS 15 00000070 %08X", members)), members, WriteAvatar);
  seconds +=
      Tell(NeighboursHead(), members, [](PacketWriter& out, int member) { WriteNeighbour(out, member, 0); });
  // Sent before the member list is requested, or the answer below would take its sequence from
  // this datagram.
  seconds += CpuSeconds([this] { csSessionSndMyPosition(session); });
  csGrpReqMemberList(group, 0);
  return seconds + Tell(HeadOfAnswer(Format("1D 00000070 SSSS 06 00000040 %08X", members)), members,
                        [](PacketWriter& out, int member) { out.u32(kFirstMember + member).u32(0); });
}

std::string Client::PositionOf(int member, int step) {
  PacketWriter out;
  WriteNeighbour(out.bytes(NeighboursHead()).u8(1), member, step);
  return out.take();
}

// Puts the sequence of the latest request in place of SSSS, then turns the notation into bytes.
std::string Client::HeadOfAnswer(const std::string& notation) {
  return Bytes(test::WithSequenceOf(server.TakeLast(), notation));
}

void Client::AnswerLast(const std::string& notation) {
  server.SendBytes(HeadOfAnswer(notation));
  Pump();
}

}  // namespace korvo::bench
