// TCP, the CS proxy, and the fallbacks between transports.
#include "tests/netlib/transport/system_faults.h"
#include "tests/netlib/transport/wire_fixture.h"

namespace korvo::test {
namespace {

constexpr const char* kHello = "0006 0001 0000 000B";
constexpr const char* kAccepted = "0006 0001 0000 0015";
constexpr size_t kHelloSize = 8;
constexpr size_t kFrameHead = 14;

class OverTcp : public Wire {
 protected:
  OverTcp() {
    chnsessSetDirectTcp(true);
    client.emplace();
    client->Open(server.address());
    client->Pump();
    server.Accept();
  }

  std::string Frame(std::string_view notation) { return DataFrame(server.address(), Bytes(notation)); }

  void LogIn() {
    server.Take();
    server.Send(kAccepted);
    client->Pump();
    server.SendBytes(Frame(WithSequenceOf(server.Take().substr(kFrameHead), "14 00000005 SSSS 00000071")));
    ASSERT_THAT(client->Events(), ElementsAre("login 5"));
    server.Take();
  }

  TcpHost server;
  std::optional<WireClient> client;
};

TEST_F(OverTcp, WhatIsSentWhileConnectingFollowsTheAcceptanceInOrder) {
  chnsessReqAuthUrl(client->session, "a");
  chnsessReqAuthUrl(client->session, "b");
  EXPECT_THAT(server.Take(), Is(kHello));
  server.Send(kAccepted);
  client->Pump();
  const std::string to = "0001 0000 000A" + Hex(server.address());
  EXPECT_THAT(server.Take(), Is("001B" + to + "13 00000071 ???? 03'ada' 01 02'pw'" +  //
                                "0015" + to + "35 00000000 ???? 01'a'" +              //
                                "0015" + to + "35 00000000 ???? 01'b'"));
}

TEST_F(OverTcp, AFrameIsDeliveredWithItsLastByteAndABadVersionLosesOnlyItsFrame) {
  LogIn();
  const std::string stream = Bytes("0008 0002 0000 000A 0000") + Frame("0D 0102 00 83 00000000 'I' 'hi'");
  for (const char byte : stream) {
    EXPECT_THAT(client->Events(), IsEmpty());
    server.SendBytes({&byte, 1});
  }
  EXPECT_THAT(client->Events(), ElementsAre("hub 2 hi$"));
  EXPECT_EQ(server.Take(), Frame("0E 0102"));
}

TEST_F(OverTcp, AnImpossibleFrameLengthEndsTheSessionAfterWhatCameBefore) {
  LogIn();
  server.SendBytes(Frame("83 00000000 'I' 'hi'") + Bytes("0004 0001 0000"));
  EXPECT_THAT(client->Events(), ElementsAre("hub 2 hi$", "lost error -2025"));
}

TEST_F(OverTcp, AStreamFoundClosedByASendIsReportedAfterItsLastFrames) {
  LogIn();
  for (int i = 0; i < 12; ++i) server.SendBytes(Frame("83 00000000 'W' 'bye'"));
  server.HangUp();
  for (int i = 0; i < 3; ++i) {
    library.clock.Advance(1);
    chnsessReqSceneList(client->session, kWireContext);
  }
  std::vector<std::string> expected(12, "hub 3 bye$");
  expected.push_back("lost error -2019");
  EXPECT_EQ(client->Events(), expected);
  client->RunFor(40'000);
  EXPECT_FALSE(server.Accept());
}

TEST_F(OverTcp, NothingIsLostOrReorderedWhileTheServerDoesNotRead) {
  LogIn();
  constexpr size_t kRequests = 30'000;
  const std::string text(255, 'x');
  for (size_t i = 0; i < kRequests; ++i) {
    chnsessReqAuthUrl(client->session, text);
    chnsessCancelAuthUrl(client->session);
  }
  const size_t frameSize = kFrameHead + 8 + text.size();
  std::string stream;
  for (int rounds = 0; rounds < 100'000 && stream.size() < kRequests * frameSize; ++rounds) {
    stream += server.Take();
    client->Pump();
  }
  ASSERT_EQ(stream.size(), kRequests * frameSize);
  const uint16_t first = PacketReader(stream).skip(kFrameHead + 5).u16();
  for (size_t i = 0; i < kRequests; ++i) {
    ASSERT_EQ(PacketReader(stream).skip(i * frameSize + kFrameHead + 5).u16(), first + i);
  }
}

TEST_F(OverTcp, ARedirectWithoutAnAddressChangesOnlyThePort) {
  TcpHost other;
  server.Send(Format("000C 0001 0000 0014 00000000 %04X", other.address().port));
  client->Pump();
  ASSERT_TRUE(other.Accept());
  EXPECT_THAT(other.Take(), Is(kHello));
  other.Send(kAccepted);
  client->Pump();
  EXPECT_THAT(other.Take(), Is("001B 0001 0000 000A" + Hex(server.address()) + "13 ..."));
}

TEST_F(Wire, TheCsProxyIsToldWhomEachFrameIsFor) {
  TcpHost proxy;
  chnsessSetProxy("localhost", proxy.address().port);
  chnsessSetCsProxy(true);
  WireClient client;
  const os::Address server{0x0A000001, 4000};
  client.Open(server);
  client.Pump();
  ASSERT_TRUE(proxy.Accept());
  EXPECT_THAT(proxy.Take(), Is(kHello));
  proxy.Send(kAccepted);
  client.Pump();
  const std::string login = proxy.Take();
  EXPECT_THAT(login, Is("001B 0001 0000 000A 0A000001 0FA0 13 ..."));

  const std::string reply = Bytes(WithSequenceOf(login.substr(kFrameHead), "14 00000005 SSSS 00000071"));
  proxy.SendBytes(DataFrame({0x0A000002, 4000}, reply));
  EXPECT_THAT(client.Events(), IsEmpty());
  proxy.SendBytes(DataFrame(server, reply));
  EXPECT_THAT(client.Events(), ElementsAre("login 5"));
}

// A server that hears both protocols on one port, and a proxy, none of which ever answers.
class Silence : public Wire {
 protected:
  Silence() {
    while (tcp.address().port != udp.address().port) {
      udp = UdpHost();
      tcp = TcpHost(udp.address());
    }
    chnsessSetProxy("127.0.0.1", proxy.address().port);
  }

  /** The transports that a client tries, each with the second at which it starts. */
  std::vector<std::string> Attempts(int seconds) {
    WireClient client;
    client.Open(udp.address());
    std::vector<std::string> attempts;
    std::string current;
    for (int second = 0; second <= seconds; ++second, client.RunFor(1000)) {
      std::string seen = udp.Take().empty() ? current : "udp";
      if (tcp.Accept()) seen = "tcp";
      if (proxy.Accept()) seen = "proxy";
      if (seen != current) attempts.push_back(Format("%s %d", seen.c_str(), second));
      current = seen;
    }
    return attempts;
  }

  UdpHost udp;
  TcpHost tcp;
  TcpHost proxy;
};

TEST_F(Silence, UdpAlternatesWithDirectTcp) {
  EXPECT_THAT(Attempts(70), ElementsAre("udp 0", "tcp 16", "udp 47", "tcp 63"));
}

TEST_F(Silence, TheCsProxyAlternatesWithUdp) {
  chnsessSetCsProxy(true);
  EXPECT_THAT(Attempts(50), ElementsAre("proxy 0", "udp 31", "proxy 47"));
}

TEST_F(Silence, TheTunnelGivesWayToTcpAndThenUdp) {
  chnsessSetHttpProxy(true);
  EXPECT_THAT(Attempts(100), ElementsAre("proxy 0", "tcp 51", "udp 82", "proxy 98"));
}

TEST_F(Silence, NoTunnelTextReachesTheTcpStream) {
  chnsessSetHttpProxy(true);
  WireClient client;
  client.Open(udp.address());
  client.RunFor(51'500);
  ASSERT_TRUE(tcp.Accept());
  tcp.Send(kAccepted);
  client.Pump();
  EXPECT_THAT(tcp.Take(), Is(kHello + std::string("001B 0001 0000 000A ...")));
}

// A local firewall answers each datagram at once, and waiting out the silence would only delay the login.
TEST_F(Wire, UdpThatTheSystemRefusesGivesWayToTcpAtOnce) {
  for (const int error : {EPERM, EACCES}) {
    TcpHost server;
    WireClient client;
    const FailingCalls firewall(SystemCall::kSendTo, error, 1000);
    EXPECT_EQ(client.Open(server.address()), 0) << "the login is not refused: another way is tried";
    client.Pump();
    ASSERT_TRUE(server.Accept()) << "within the poll of the refusal, not after the silence of an attempt";
    server.Send(kAccepted);
    client.Pump();
    const std::string login = server.Take();
    ASSERT_THAT(login, Is(kHello + std::string("001B 0001 0000 000A") + Hex(server.address()) + "13 ..."));
    const std::string reply =
        WithSequenceOf(login.substr(kHelloSize + kFrameHead), "14 00000005 SSSS 00000071");
    server.SendBytes(DataFrame(server.address(), Bytes(reply)));
    EXPECT_THAT(client.Events(), ElementsAre("login 5"));
  }
}

TEST_F(LoggedIn, ARefusalOfTheSystemAfterTheServerWasReachedIsALoss) {
  const FailingCalls firewall(SystemCall::kSendTo, EPERM, 1000);
  chnsessReqSceneList(session, kWireContext);
  EXPECT_THAT(client.Events(), ElementsAre("lost error -2019"));
}

TEST_F(Wire, ARefusedTcpConnectFallsBackToUdp) {
  chnsessSetDirectTcp(true);
  UdpHost server;
  WireClient client;
  EXPECT_EQ(client.Open(server.address()), 0);
  client.RunFor(32'000);
  server.Answer(server.TakeLast(), "14 00000005 SSSS 00000071");
  EXPECT_THAT(client.Events(), ElementsAre("login 5"));
}

}  // namespace
}  // namespace korvo::test
