// A byte stream for a session that has logged in through a CS proxy. The first byte sets the size of the
// pieces in which the rest arrives.
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chnsettings.h"
#include "netlib/transport/chproxyprot.h"
#include "tests/support/wire/wire_client.h"

namespace korvo::test {
namespace {

constexpr os::Address kServer{os::kLoopbackHost, 9};

void Run(std::string_view input) {
  WireLibrary library;
  static TcpHost proxy;
  while (proxy.Accept()) {
  }
  chnsessSetProxy("127.0.0.1", proxy.address().port);
  chnsessSetCsProxy(true);

  WireClient client;
  client.Open(kServer);
  client.Pump();
  proxy.Accept();
  proxy.Take();
  proxy.Send("0006 0001 0000 0015");
  client.Pump();
  const std::string login = proxy.Take();
  const std::string reply = WithSequenceOf(chnFrameParse(login).value().payload, "14 00000005 SSSS 00000071");
  proxy.SendBytes(DataFrame(kServer, Bytes(reply)));

  PacketReader in(input);
  for (const size_t pieceSize = in.u8() + 1u; !in.atEnd(); client.Pump()) {
    proxy.SendBytes(in.bytes(std::min(pieceSize, in.remaining())));
  }
  proxy.HangUp();
  client.Pump();
}

}  // namespace
}  // namespace korvo::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvo::test::Run(korvo::AsText({data, size}));
  return 0;
}
