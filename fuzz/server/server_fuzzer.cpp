// Whatever clients send. An input is a series of packets, each behind a byte that picks the sender and how
// much time passes, and a length byte. It is also read as an HTTP request and as a line of the tunnel.

#include "server/community/community.h"
#include "server/gateway/http.h"
#include "server/wire/frame.h"

namespace korvo::server {
namespace {

constexpr Ports kPorts{2000, 2001, 2002};
constexpr int kSenders = 4;

class Nowhere : public Outlet {
  void Send(const Path&, BytesView) override {}
};

void RunPackets(BytesView input) {
  Nowhere outlet;
  Script script;
  Community community({.groups = {{.topic = "Tea", .moderator = "A"}},
                       .bots = {{"Guide", "", "Hi %1", "g.wrl", "1,2,3"}},
                       .objects = {{"Chair", "P"}}},
                      script, outlet, kPorts);
  Ticks now = 0;
  for (Reader in(input); in.left() > 0;) {
    const std::uint8_t choice = in.u8();
    const Address sender{os::kLoopbackHost, static_cast<std::uint16_t>(choice % kSenders)};
    community.Receive({sender, {os::kLoopbackHost, kPorts.main}}, in.text(), now);
    if (choice >= kSenders) community.Advance(now += choice * choice);
  }
  community.DropAllSessions();
}

}  // namespace
}  // namespace korvo::server

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvo::server;
  const BytesView input(reinterpret_cast<const char*>(data), size);
  RunPackets(input);
  const HttpRequest request = HttpRequest::Parse(input);
  request.Parameter("FID");
  Frame::Parse(FromTunnelText(request.body));
  return 0;
}
