// Datagrams for a session that is in a scene and has a request of every kind pending.
//
// The input is a series of steps: a control byte, a length byte, and a datagram. The control byte's low two
// bits pick the sender, or let time pass; the others pick the request whose sequence the datagram is given.
#include "netlib/transport/chnav.h"
#include "netlib/transport/chnchat.h"
#include "netlib/transport/chngrp.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chnsess.h"
#include "tests/support/wire/wire_client.h"

namespace korvo::test {
namespace {

constexpr uint32_t kEveryAttribute = 31;
constexpr os::Ticks kPause = 3000;

void AskEverything(CSHandle session) {
  chnsessReqSceneList(session, kWireContext);
  chnsessReqSceneUrl(session, kWireScene, kWireContext);
  chnsessReqAuthUrl(session, "plaza");
  chnsessReqSetMotionName(session, kWireScene, kWireContext, "wave");
  chnavReqAll(session, kWireScene, kWireContext);
  chnavReqAttributes(session, kWireScene, kWireOther, kWireContext, kEveryAttribute);
  chngrpReqList(session, kWireScene, kWireContext);
  chngrpReqMemberList(session, kWireScene, kWireGroup, kWireContext);
  chngrpReqDescription(session, kWireScene, kWireGroup, kWireContext);
  chngrpSndData(session, kWireScene, kWireGroup, kDataKindText, "hi");
  chnsessOpenScene(session, kWireContext, true, "garden", "ada", "", "");
  chngrpReqStart(session, kWireScene, kWireContext, 1, "Tea", "");
  chngrpReqJoin(session, kWireScene, kWireGroup, kWireContext, 1);
  chnavSndPosition(session, kWireScene, 0, {});
  chnchatReqCall(session, kWireScene, kWireOther, 1, 1);
}

void GiveSequence(std::string& datagram, std::string_view request) {
  const uint8_t type = chnpackType(datagram);
  size_t offset = 5;
  if (type == PKT_ACK) offset = 1;
  if (type == PKT_ERROR) offset = 7;
  if (datagram.size() >= offset + 2) datagram.replace(offset, 2, Bytes(WithSequenceOf(request, "SSSS")));
}

void Run(std::string_view input) {
  WireLibrary library;
  UdpHost hosts[3];
  UdpHost& server = hosts[0];
  WireClient client;
  client.LogIn(server);
  client.Enter(server);
  client.Meet(server, hosts[1]);
  hosts[2].client = server.client;
  AskEverything(client.session);

  std::vector<std::string> requests;
  for (PacketReader in(input); !in.atEnd(); client.Pump()) {
    for (std::string& request : server.Take()) requests.push_back(std::move(request));
    const uint8_t control = in.u8();
    const size_t sender = control & 3;
    const size_t request = control >> 2;
    std::string datagram(in.text());
    if (request > 0 && request <= requests.size()) GiveSequence(datagram, requests[request - 1]);
    if (sender < std::size(hosts)) {
      hosts[sender].SendBytes(datagram);
    } else {
      library.clock.Advance(kPause);
    }
  }
  AskEverything(client.session);
}

}  // namespace
}  // namespace korvo::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvo::test::Run(korvo::AsText({data, size}));
  return 0;
}
