/*
 * Runs a client session of the network library against hosts played by the test, and turns its
 * events into short lines of text. Pump receives and then processes, which calls Note for each
 * event; Events hands over the lines gathered so far. LogIn, Enter and Meet play both sides of an
 * exchange and build on each other in that order. They discard the lines and datagrams they cause,
 * so a test starts from an empty record.
 */
#include "tests/support/wire/wire_client.h"

#include <algorithm>
#include <utility>

#include "netlib/transport/chngrp.h"
#include "netlib/transport/chnsess.h"
#include "netlib/transport/chnsettings.h"
#include "platform/os/strings.h"

namespace korvo::test {
namespace {

constexpr uint32_t kClientType = 17;
constexpr os::Ticks kStep = 100;
constexpr int32_t kBudget = 10;

// A poll that brings no event ends a receive, although datagrams may be waiting behind it.
constexpr int kQuietReceives = 4;

// The client whose Pump is processing. Note is static and gets no client passed, so it finds its
// list through this; while it is null, events are dropped.
WireClient* processing = nullptr;

// Indexed by event id, so the order must follow the ids, and the table must reach as far as the
// handlers set in the constructor.
constexpr const char* kEventNames[] = {
    "",           "lost",   "auth-url",  "login",      "scene",    "scenes", "motion-name", "scene-url",
    "new",        "",       "update",    "gone",       "position", "motion", "moved",       "avatars",
    "definition", "card",   "address",   "started",    "joined",   "groups", "members",     "description",
    "said",       "member", "group-new", "group-gone", "answer",   "ring",   "hang-up",     "data",
    "hub"};

// Zero bytes become "$", which keeps them visible and lets a test write the line as an ordinary
// literal.
std::string Shown(std::string text) {
  std::replace(text.begin(), text.end(), '\0', '$');
  return " " + text;
}
// Ids are written in hexadecimal, other numbers in decimal: 0x70 gives " 70" as an id and " 112"
// as a number.
std::string Id(uint32_t id) { return Format(" %x", id); }
std::string Number(int64_t number) { return " " + std::to_string(number); }
// Success leaves no trace in the line, so an error stands out: " error 5 2a" against " 2a".
std::string Error(int32_t error) { return error != 0 ? " error" + Number(error) : ""; }

std::string Text(const chnSessionLost& e) { return Error(e.error); }
std::string Text(const chnAuthUrl& e) { return Error(e.error) + Shown(e.request) + Shown(e.url); }
std::string Text(const chnSessionOpen& e) { return Error(e.error) + Id(e.serverSessionId); }
std::string Text(const chnSceneOpen& e) { return Error(e.error) + Id(e.sceneId) + Id(e.avatarId); }
std::string Text(const chnSceneText& e) { return Error(e.error) + Id(e.sceneId) + Shown(e.text); }
std::string Text(const chnHubMessage& e) { return Number(e.kind) + Shown(e.text); }
std::string Text(const chnAvatarNew& e) { return Id(e.avatar.avatarId) + Shown(e.nickname); }
std::string Text(const chnAvatarGone& e) { return Id(e.avatar.avatarId); }
std::string Text(const chnAvatarBytes& e) { return Error(e.error) + Id(e.avatar.avatarId) + Shown(e.bytes); }
std::string Text(const chnAvatarAddress& e) { return Error(e.error) + Id(e.avatar.avatarId) + Id(e.address); }
std::string Text(const chnGroupStart& e) { return Number(e.result) + Id(e.groupId); }
std::string Text(const chnGroupJoin& e) { return Error(e.error) + Id(e.groupId) + Number(e.access); }
std::string Text(const chnGroupMember& e) {
  return Id(e.groupId) + Id(e.avatarId) + (e.joined ? " in" : " out");
}
std::string Text(const chnGroupNew& e) { return Id(e.groupId) + Shown(e.topic) + Shown(e.description); }
std::string Text(const chnGroupGone& e) { return Id(e.groupId); }
std::string Text(const chnPeerHangup& e) { return Id(e.senderId) + Id(e.remoteCallId); }
std::string Text(const chnPeerRing& e) { return Id(e.senderId) + Id(e.remoteCallId) + Number(e.parameter); }

std::string Text(const chnAvatarPose& e) {
  const chnPose& p = e.pose;
  return Error(e.error) + Id(e.avatar.avatarId) +
         Format(" at %g %g %g facing %g %g %g %.2f", p.x, p.y, p.z, p.axisX, p.axisY, p.axisZ, p.angle);
}
std::string Text(const chnGroupDescription& e) {
  return Error(e.error) + Id(e.groupId) + Number(e.memberCount()) + Shown(e.description);
}
std::string Text(const chnGroupData& e) {
  return Id(e.senderId) + " flags" + Number(e.flags) + " kind" + Number(e.kind) + Shown(e.bytes);
}
std::string Text(const chnPeerCallReply& e) {
  return Id(e.senderId) + Id(e.ownCallId) + Id(e.remoteCallId) + Number(e.answer);
}
std::string Text(const chnPeerData& e) {
  return Id(e.senderId) + Id(e.ownCallId) + (e.echo ? " echo" : "") + (e.undelivered ? " undelivered" : "") +
         " kind" + Number(e.kind) + Shown(e.bytes);
}

std::string Text(const chnSceneEntry& e) { return Id(e.sceneId) + Number(e.avatarCount) + Shown(e.name); }
std::string Text(const chnAvatarEntry& e) { return Id(e.avatarId) + Shown(e.nickname); }
std::string Text(const chnGroupEntry& e) { return Id(e.groupId) + Number(e.memberCount) + Shown(e.topic); }
std::string Text(const chnMemberEntry& e) { return Id(e.avatarId); }

// The parts of lists; the remaining payloads are never posted.
template <class Payload>
std::string Text(const Payload& e) {
  std::string text;
  // Picks out lists by their having entries. One scene 0x11 named plaza with 3 avatars, out of a
  // total of 1, reads " of 1, 11 3 plaza". Any other payload without an overload above gives empty
  // text, so its line is just the event's name.
  if constexpr (requires { e.entries; }) {
    text = Error(e.error) + " of" + Number(e.total);
    if constexpr (requires { e.skipped; }) text += " skipped" + Number(e.skipped);
    for (const auto& entry : e.entries) text += "," + Text(entry);
  }
  return text;
}

}  // namespace

WireLibrary::WireLibrary() {
  chnsessLibInit(nullptr, kClientType);
  // The other routes are turned off because the requests have to arrive as datagrams, where a
  // UdpHost can take them.
  chnsessSetDirectTcp(false);
  chnsessSetCsProxy(false);
  chnsessSetHttpProxy(false);
  chnsessSetExtProtUse(false);
  chnsessSetPortRange(0, 0);
  // Bound to loopback, a socket cannot reach out of this machine, whatever address a packet names.
  chnsessSetLocalAddress(os::kLoopbackHost);
  chibuildSetVersionQuery(0);
}

WireLibrary::~WireLibrary() { chnsessLibExit(); }

WireClient::WireClient() : session(chnsessCreate()) {
  // The ids are taken as one unbroken range, both ends included.
  for (uint32_t id = CHNEVT_SESSION_LOST; id <= CHNEVT_HUB_MESSAGE; ++id) {
    chnEvtSetHandler(session, id, Note);
    chnEvtActivate(session, id);
  }
}

WireClient::~WireClient() { chnsessDestroy(session); }

void WireClient::Note(chnEvtId id, chnEvent& event) {
  if (processing == nullptr) return;
  processing->events_.push_back(kEventNames[id] +
                                std::visit([](const auto& e) { return Text(e); }, event.payload));
}

int32_t WireClient::Open(os::Address server) {
  return chnsessOpen(session, kWireContext, os::HostText(server.host), server.port, "ada", "pw");
}

void WireClient::LogIn(UdpHost& server, uint32_t protocolVersion) {
  Open(server.address());
  // TakeLast runs before the answer is sent and sets the server's client, so the answer goes back
  // to this session. It also supplies the sequence that replaces SSSS.
  server.Answer(server.TakeLast(), Format("14 00000005 SSSS %08X", protocolVersion));
  // Called for its effect: it processes the answer and throws the resulting lines away. The Take
  // after it does the same for what the client sent in return.
  Events();
  server.Take();
}

void WireClient::Enter(UdpHost& server) {
  chnsessOpenScene(session, kWireContext, true, "plaza", "ada", "", "");
  server.Answer(server.TakeLast(), "02 00000000 SSSS 00000011 00000070");
  // The scene has to be open before a group is requested in it. The lines stay in the list until
  // Events clears them below.
  Pump();
  chngrpReqStart(session, kWireScene, kWireContext, 1, "Public", "");
  server.Answer(server.TakeLast(), "11 00000070 SSSS 00000040 00000000 00000001 06'Public'");
  Events();
  server.Take();
}

void WireClient::Meet(UdpHost& server, UdpHost& member, int clientVersion, int clientType) {
  // The member has not heard from the client yet, so it borrows the address from the server, which
  // must have received something by now.
  member.client = server.client;
  server.Send(
      Format("34 00000000 00000070 00000001 00000001 00000002 01 00000022 02'bo' 04 %02X000000 %02X %s 00",
             clientType, clientVersion, Hex(member.address()).c_str()));
  Events();
}

void WireClient::Pump() {
  // Quiet polls are counted in total, not in a row: results of 1, 0, 2, 0, 0 and 0 end the loop
  // after six polls.
  for (int quiet = 0; quiet < kQuietReceives;) quiet += chnEvtReceive(session, kBudget) < 1;
  processing = this;
  while (chnEvtProcess(session) > 0) {
  }
  processing = nullptr;
}

void WireClient::RunFor(os::Ticks duration) {
  // The clock moves in small steps with a Pump after each, so what falls due on the way is handled
  // in turn. The last step may be shorter: 250 is run as 100, 100 and 50.
  for (; duration > 0; duration -= kStep) {
    os::ManualClock::Current()->Advance(std::min(duration, kStep));
    Pump();
  }
}

std::vector<std::string> WireClient::Events() {
  Pump();
  return std::exchange(events_, {});
}

}  // namespace korvo::test
