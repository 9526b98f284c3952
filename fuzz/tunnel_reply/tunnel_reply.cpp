// What an HTTP proxy answers to the tunnel's requests: one reply after another, with a form feed between
// them.
#include <cstdlib>

#include "netlib/transport/chnhttp.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chnsettings.h"
#include "platform/os/strings.h"
#include "tests/support/wire/wire_client.h"

namespace korvo::test {
namespace {

constexpr os::Address kServer{os::kLoopbackHost, 9};
constexpr os::Ticks kUntilNextRequest = 11'000;

// Few enough that the client does not give the tunnel up.
constexpr size_t kMaxReplies = 4;

void Run(std::string_view input) {
  if (chnHttpDecode(chnHttpEncode(input).substr(2)) != input) std::abort();

  WireLibrary library;
  static TcpHost proxy;
  chnsessSetProxy("127.0.0.1", proxy.address().port);
  chnsessSetHttpProxy(true);
  WireClient client;
  client.Open(kServer);

  std::vector<std::string_view> replies = Split(input, '\f');
  replies.resize(std::min(replies.size(), kMaxReplies));
  for (const std::string_view reply : replies) {
    client.Pump();
    while (proxy.Accept()) {
    }
    proxy.SendBytes(reply);
    proxy.HangUp();
    client.Pump();
    library.clock.Advance(kUntilNextRequest);
  }
}

}  // namespace
}  // namespace korvo::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvo::test::Run(korvo::AsText({data, size}));
  return 0;
}
