/*
 * Checks that a signed plug-in wraps the traffic between client and server, and that an unsigned
 * or altered one stays out while the conversation works without it. The fixture copies the plug-in
 * into a temporary home and gives the server's script the matching mask. Counting packets and
 * decodings on the server's side then shows how many came wrapped.
 */
#include <gmock/gmock.h>

#include "platform/os/program.h"
#include "tests/support/environment.h"
#include "tests/support/net/test_member.h"
#include "tests/support/publisher.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;

// The fixture removes this variable from the environment, so finding it after a conversation shows
// that the plug-in was loaded.
constexpr char kLoadedMark[] = "MASK_PLUGIN_LOADED";

// The same call masks and unmasks, since XOR undoes itself: 'A' is 0x41 and becomes 0x1b, and 0x1b
// becomes 0x41 again.
std::string Masked(std::string_view bytes) {
  std::string masked(bytes);
  for (char& byte : masked) byte ^= 0x5a;
  return masked;
}

class WithAPlugIn : public testing::Test {
 protected:
  WithAPlugIn() {
    os::CopyFile(os::ProgramDirectory() + "mask-plugin.so", plugIn);
    publisher.BeTrustedIn(home.path());
    network.script().onPacket = [this](std::string_view) { ++packets; };
    network.script().encoding = {
        .encode =
            [](std::string_view packet) { return static_cast<char>(server::kPluginData) + Masked(packet); },
        .decode =
            [this](std::string_view packet) {
              ++decoded;
              // The leading type byte is not masked, so it is cut off first.
              return Masked(packet.substr(1));
            }};
  }

  void Converse(Transport adasTransport = Transport::kUdp) {
    csInit(1, nullptr, 17, 40300);
    // On only while the two members are made and off again before they log in, so what counts is
    // the setting at their creation.
    csSetExtProtUse(1);
    TestMember ada(network, "Ada", {.transport = adasTransport}), bo(network, "Bo");
    csSetExtProtUse(0);

    ASSERT_TRUE(ada.Enter() && bo.Enter());
    ASSERT_TRUE(network.RunUntil([&] { return ada.Avatar("Bo") != CSNoHandle; }));
    ada.MoveTo(1, 2, 3);
    ada.Say("hello");
    bo.Whisper("Ada", "psst");
    network.RunFor(10'000);
    EXPECT_EQ(bo.PositionOf("Ada"), (std::array{1.f, 2.f, 3.f}));
    EXPECT_THAT(bo.Heard(), ElementsAre("hello"));
    EXPECT_THAT(ada.Heard(), ElementsAre("psst"));
  }

  // Has to stay first, because the initialisers of the plug-in's path and of the home variable
  // read it.
  os::TemporaryDirectory home;
  std::string plugIn = home.path() + "cs32ep.dll";
  ScopedVariable homeVariable{"KORVO_HOME", home.path()};
  ScopedVariable loadedMark{kLoadedMark, std::nullopt};
  Publisher publisher;
  int packets = 0;
  int decoded = 0;
  TestNetwork network;
};

TEST_F(WithAPlugIn, ASignedOneWrapsEveryPacketOverTcpAndThroughTheTunnel) {
  publisher.Sign(plugIn);
  Converse();
  Converse(Transport::kTunnel);
  EXPECT_NE(std::getenv(kLoadedMark), nullptr);
  EXPECT_GT(decoded, 0);
  // Equal counts mean that no packet came in unwrapped; the check above rules out that both are
  // zero.
  EXPECT_EQ(decoded, packets);
}

TEST_F(WithAPlugIn, OneThatIsUnsignedOrChangedIsNeverLoaded) {
  // The first round finds the copy unsigned, the second finds it signed and then changed in its
  // last byte.
  Converse();
  publisher.Sign(plugIn);
  std::string image = os::ReadFile(plugIn).value();
  image.back() ^= 1;  // where the loader would not mind
  os::WriteFile(plugIn, image);
  Converse();
  EXPECT_EQ(std::getenv(kLoadedMark), nullptr);
  EXPECT_EQ(decoded, 0);
}

}  // namespace
}  // namespace korvo::test
