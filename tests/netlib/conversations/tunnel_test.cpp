/*
 * Checks the HTTP tunnel, first through a real proxy program and then without one: that lines and
 * bytes survive it, that positions are merged, and that a dead proxy, a departing member and a
 * restarted server are each dealt with. The proxy can be killed and started again in the middle of
 * a conversation. The script's packet hook tells a test when the server has received something, so
 * that it can strike at a chosen moment.
 */
#include <gmock/gmock.h>

#include <unistd.h>

#include <csignal>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/socket.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

/** A real HTTP proxy on a loopback port, which it keeps across restarts. The address is one of its own, so
 *  that nobody else takes the port while the proxy is away. */
class Tinyproxy {
 public:
  // Listening on port 0 makes the system choose a free port, which is noted in the address and the
  // configuration. The probe closes at the end of this constructor, which leaves the port to the
  // proxy.
  Tinyproxy() {
    os::Socket probe = os::Socket::Tcp();
    probe.Listen({address_.host, 0});
    address_ = probe.LocalAddress();
    os::WriteFile(configuration_, Format("Listen %s\nPort %d\nTimeout 600\nMaxClients 100\n",
                                         os::HostText(address_.host).c_str(), address_.port));
  }

  std::string host() const { return os::HostText(address_.host); }
  int port() const { return address_.port; }
  bool IsRunning() const { return process_.has_value(); }

  // Returns once the proxy takes connections, and may be called again after Kill. Each try uses a
  // new socket, as one whose connection was refused is of no further use.
  void Start() {
    process_.emplace(std::vector<std::string>{"tinyproxy", "-d", "-c", configuration_},
                     os::Process::Options{.outputFile = directory_.path() + "log"});
    ASSERT_TRUE(process_->started());
    ASSERT_TRUE(Eventually([&] {
      os::Socket probe = os::Socket::Tcp();
      probe.Connect(address_);
      return probe.IsWritable();
    }));
  }

  // The proxy gets no chance to finish its replies. Waiting for its end makes sure that the port
  // is given up before another Start, and the reset is what IsRunning reports.
  void Kill() {
    process_->Signal(SIGKILL);
    process_->Wait();
    process_.reset();
  }

 private:
  os::TemporaryDirectory directory_;
  std::string configuration_ = directory_.path() + "tinyproxy.conf";
  // Processes that run at the same time have different ids, so tests running side by side get
  // different addresses.
  os::Address address_{os::kLoopbackHost + 0x200 + static_cast<uint32_t>(getpid()), 0};
  std::optional<os::Process> process_;
};

class ThroughAnHttpProxy : public testing::Test {
 protected:
  // The proxy must be up before Ada logs in, or she would enter by another way and the tests would
  // say nothing about the tunnel.
  void SetUp() override {
    proxy.Start();
    ASSERT_TRUE(bo.Enter());
    const os::Ticks start = os::NowTicks();
    ASSERT_EQ(ada.LogIn(), 0);
    ASSERT_LT(os::NowTicks() - start, 50'000) << "that was the fallback to TCP, not the tunnel";
    ASSERT_TRUE(ada.Enter());
    network.Settle();
  }

  // The proxy works in real time, so while it runs it is given some at every step of the manual clock.
  void LetTheProxyWork() {
    if (proxy.IsRunning()) os::WaitFor({}, 10);
  }

  // Comes before Ada, whose options need its host and port. Both are known from its construction,
  // before it is started.
  Tinyproxy proxy;
  TestNetwork network;
  // Made before the members, so the proxy gets its share of time from their first step on.
  TestNetwork::Pump pace = network.OnStep([this] { LetTheProxyWork(); });
  TestMember ada{network,
                 "Ada",
                 {.transport = Transport::kTunnel, .proxyPort = proxy.port(), .proxyHost = proxy.host()}};
  TestMember bo{network, "Bo"};
};

TEST_F(ThroughAnHttpProxy, MembersTalkAndPositionsAreCoalesced) {
  int positions = 0;
  network.script().onPacket = [&](std::string_view packet) {
    positions += packet.front() == server::kPosition;
  };
  // The clock stands still during these moves, so a later place can replace an earlier one that
  // has not left yet.
  for (int x = 1; x <= 10; ++x) ada.MoveTo(static_cast<float>(x), 0, 0);
  ASSERT_TRUE(network.RunUntil([&] { return bo.PositionOf("Ada") == std::array{10.f, 0.f, 0.f}; }));
  EXPECT_LE(positions, 2) << "the last, and at most one that caught a request just leaving";

  // Characters with a meaning in URLs and in HTML, a tab, and bytes that are not valid UTF-8.
  // There is no zero byte, since that would end a C string.
  const std::string everyKindOfByte = "A&b?C+\xff\\<=> 9\t\x80~";
  ada.Say(everyKindOfByte);
  bo.Say(everyKindOfByte);
  ASSERT_TRUE(network.RunUntil([&] { return !ada.Heard().empty() && !bo.Heard().empty(); }));
  ada.Whisper("Bo", "out");
  bo.Whisper("Ada", "in");
  ASSERT_TRUE(network.RunUntil([&] { return ada.Heard().size() > 1 && bo.Heard().size() > 1; }));
  EXPECT_THAT(ada.Heard(), ElementsAre(everyKindOfByte, "in"));
  EXPECT_THAT(bo.Heard(), ElementsAre(everyKindOfByte, "out"));
  // The hook refers to a local variable and the network outlives this function, so it is taken out
  // here.
  network.script().onPacket = nullptr;
}

TEST_F(ThroughAnHttpProxy, NoLineIsLostOrDoubledWhenTheProxyDiesAndComesBack) {
  // The worst moment: the server has the request, and its reply will never arrive.
  network.script().onPacket = [&](std::string_view packet) {
    // Kill needs a running proxy, so the first condition keeps a second packet with this text from
    // killing it twice.
    if (proxy.IsRunning() && Contains(packet, "Ada's 0")) proxy.Kill();
  };
  std::vector<std::string> fromAda, fromBo;
  // The number is the count of lines so far, so the first call says "Ada's 0" and "Bo's 0".
  const auto talk = [&] {
    ASSERT_TRUE(ada.Say(fromAda.emplace_back("Ada's " + std::to_string(fromAda.size()))));
    ASSERT_TRUE(bo.Say(fromBo.emplace_back("Bo's " + std::to_string(fromBo.size()))));
  };
  talk();
  ASSERT_TRUE(network.RunUntil([&] { return !proxy.IsRunning(); }));
  network.script().onPacket = nullptr;
  // Eighteen lines from each side during the outage; with the one before and the one after it that
  // makes 20.
  for (int second = 0; second < 18; ++second) {
    talk();
    network.RunFor(1'000);
  }
  proxy.Start();
  talk();

  ASSERT_TRUE(network.RunUntil(
      [&] { return ada.Heard().size() >= fromBo.size() && bo.Heard().size() >= fromAda.size(); }));
  // Every line is there by now, and the extra time gives a doubled one the chance to show itself.
  network.RunFor(8'000);
  // Ada's lines must also keep their order, whereas Bo's need only be complete.
  EXPECT_THAT(bo.Heard(), testing::ElementsAreArray(fromAda));
  EXPECT_THAT(ada.Heard(), UnorderedElementsAreArray(fromBo));
  EXPECT_EQ(ada.Count(CSEvtSessionLostServer), 0u);
}

TEST(Tunnel, AMemberWhoQuitsVanishesAtOnceThoughTheTunnelPollsSlowly) {
  TestNetwork network;
  TestMember bo{network, "Bo"};
  // Optional so that the test can destroy her while the network and Bo go on.
  std::optional<TestMember> ada;
  ada.emplace(network, "Ada", MemberOptions{.transport = Transport::kTunnel});
  ASSERT_TRUE(bo.Enter());
  ASSERT_TRUE(ada->Enter());
  ASSERT_TRUE(network.RunUntil([&] { return bo.Avatar("Ada") != CSNoHandle; }));
  // A long silence, after which the tunnel has slowed down. Her departure must still be seen
  // within one second.
  network.RunFor(40'000);

  ada.reset();
  EXPECT_TRUE(network.RunUntil([&] { return bo.Avatar("Ada") == CSNoHandle; }, 1'000));
}

// The new server's tunnel answers every request, so only its refusals can tell that the session is gone.
TEST(Tunnel, ARestartIsNoticedThoughTheFirstPacketAfterItIsForAnotherMember) {
  TestNetwork network;
  TestMember ada{network, "Ada", {.transport = Transport::kTunnel}};
  TestMember bo{network, "Bo"};
  ASSERT_TRUE(bo.Enter());
  ASSERT_TRUE(ada.Enter());
  ASSERT_TRUE(ada.Whisper("Bo", "so that his address is known"));
  network.RunFor(10'000);

  // Just after one request has left, so that the whisper is the first packet of the next.
  bool requestArrived = false;
  // Notes when the request with these words reaches the server, which is the moment the test waits
  // for.
  network.script().onPacket = [&](std::string_view packet) {
    requestArrived |= Contains(packet, "last words");
  };
  ASSERT_TRUE(ada.Say("last words"));
  ASSERT_TRUE(network.RunUntil([&] { return requestArrived; }));
  ASSERT_TRUE(ada.Whisper("Bo", "are you there?"));
  network.Step();
  // The whisper is already on its way, so the new server's first packet from Ada is one meant for
  // Bo.
  network.RestartServer();

  EXPECT_TRUE(network.RunUntil([&] { return ada.Count(CSEvtSessionLostServer) == 1; }));
}

}  // namespace
}  // namespace korvo::test
