// Pieces of data and of cards from a partner in a private call.
//
// The input is a series of steps: a byte that picks the head of a message, a length byte, and the rest of it.
#include "netlib/transport/chnpack.h"
#include "tests/support/wire/wire_client.h"

namespace korvo::test {
namespace {

constexpr const char* kHeads[] = {
    "20 00000022 00000070 000000AA 00",  // a piece of data
    "20 00000022 00000070 000000AB 00",  // one of another call
    "04 00000022 13",                    // a piece of an old client's card
    "04 00000022",                       // any of its signals
};

void Run(std::string_view input) {
  WireLibrary library;
  UdpHost server, partner;
  WireClient client;
  client.LogIn(server);
  client.Enter(server);
  client.Meet(server, partner);
  for (PacketReader in(input); !in.atEnd(); client.Pump()) {
    std::string message = Bytes(kHeads[in.u8() % std::size(kHeads)]);
    partner.SendBytes(message.append(in.text()));
  }
}

}  // namespace
}  // namespace korvo::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvo::test::Run(korvo::AsText({data, size}));
  return 0;
}
