// The HTTP tunnel against a hand-played proxy.
#include <unistd.h>

#include "netlib/transport/chnhttp.h"
#include "tests/netlib/transport/system_faults.h"
#include "tests/netlib/transport/wire_fixture.h"

namespace korvo::test {
namespace {

using testing::MatchesRegex;

// No one listens at this address. It only appears in the requests, since the client connects to
// the proxy.
constexpr os::Address kServer{0x0A000001, 4000};
constexpr const char* kOk = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// The "accepted" frame that names the tunnel 0x0A0B0C0D.
constexpr const char* kAccepted = "t=G10GHGGG15GGGGGG0A0B0C0D\r\n";

// The datagrams of a request, without its hello.
std::vector<std::string> PacketsIn(const std::string& request) {
  std::vector<std::string> packets;
  for (const std::string_view line : SplitLines(request)) {
    // Drops the "t=" and decodes the rest. A frame starts with 14 bytes of header, so one that is
    // no longer than this, such as the hello, carries no datagram.
    const std::string frame = line.starts_with("t=") ? chnHttpDecode(line.substr(2)) : "";
    if (frame.size() > 14) packets.push_back(frame.substr(14));
  }
  return packets;
}

std::string Line(std::string_view notation) { return chnHttpEncode(DataFrame(kServer, Bytes(notation))); }

class Tunnel : public Wire {
 protected:
  // The proxy has to be set before the client opens its session, so the client is an optional that
  // is filled here and not a plain member.
  Tunnel() {
    chnsessSetProxy(os::HostText(proxy.address().host).c_str(), proxy.address().port);
    chnsessSetHttpProxy(true);
    client.emplace();
    client->Open(kServer);
    client->Pump();
  }

  /** Lets time pass until the client connects, and notes how long that took. Empty if it does not. */
  std::string NextRequest(os::Ticks patience = 30'000) {
    // Time moves in steps of 100 ms, and waited holds what passed before the connection came. With
    // a patience of 0 there is exactly one look, so the client must have connected already.
    for (waited = 0; waited <= patience; waited += 100, client->RunFor(100)) {
      if (proxy.Accept()) return proxy.Take();
    }
    return "";
  }

  // A reply carries no length. The client finds its end by the v=1 line, and the proxy hangs up
  // after it.
  void ReplyWith(const std::string& text) {
    proxy.SendBytes(text);
    proxy.HangUp();
    client->Pump();
  }
  void Reply(const std::string& lines = "") { ReplyWith(kOk + (kAccepted + lines) + "v=1\r\n"); }

  // Three exchanges lead into the scene: the hello is accepted, the login is answered with 14, and
  // the request for the scene with 02. Each answer takes over the sequence number of the datagram
  // it answers, which WithSequenceOf puts in place of SSSS.
  void Enter() {
    NextRequest();
    Reply();
    Reply(Line(WithSequenceOf(PacketsIn(NextRequest()).at(0), "14 00000005 SSSS 00000071")));
    chnsessOpenScene(client->session, kWireContext, true, "plaza", "ada", "", "");
    Reply(Line(WithSequenceOf(PacketsIn(NextRequest()).back(), "02 00000000 SSSS 00000011 00000070")));
    ASSERT_THAT(client->Events(), ElementsAre("login 5", "scene 70 11"));
  }

  void Say(std::string_view text) { chngrpSndData(client->session, kWireScene, kWireGroup, ' ', text); }

  // A loopback address of our own, so that nobody else takes the port while the proxy is away.
  TcpHost proxy{{os::kLoopbackHost + 0x300 + static_cast<uint32_t>(getpid()), 0}};
  // Declared after the proxy and so destroyed before it.
  std::optional<WireClient> client;
  os::Ticks waited = 0;
};

TEST_F(Tunnel, TheFirstRequestIsABareHelloAndLaterOnesNameTheTunnel) {
  // The fields of the path are random or fixed by the session, then the time, then the tunnel,
  // which is zero as long as it has no name. The length of 18 is the 5 bytes of the v=1 line and
  // the 13 of the t= line.
  EXPECT_THAT(
      NextRequest(),
      MatchesRegex("POST http://10.0.0.1:4000/[0-9a-f]{8}/6b49d200/00000000/httptunnel.pl HTTP/1.0\r\n"
                   "User-Agent: veltrex Mirovan HTTP Tunnelling\r\n"
                   "Cache-Policy: no-cache no-share\r\n"
                   "Content-length: 18\r\n\r\n"
                   "v=1\r\nt=GMGHGGG0B\r\n"));
  Reply();
  // One second has passed, so the time ends in 01. The bytes of the tunnel's name appear in
  // reverse: 0A0B0C0D is written 0d0c0b0a.
  EXPECT_THAT(NextRequest(), testing::HasSubstr("/6b49d201/0d0c0b0a/httptunnel.pl "));
  Reply("t=G0EGHGGG15GGGGGGHI\r\n");  // too short to name another tunnel
  EXPECT_THAT(NextRequest(), testing::HasSubstr("/0d0c0b0a/httptunnel.pl "));
}

TEST_F(Tunnel, TheLoginRidesInTheFirstRequestThatNamesTheTunnel) {
  NextRequest();
  Reply();
  EXPECT_THAT(PacketsIn(NextRequest()), ElementsAre(Is("13 00000071 ???? 03'ada' 01 02'pw'")));
}

TEST_F(Tunnel, FramesAfterTheVersionLineAreStillDelivered) {
  Enter();
  NextRequest();
  // The reply comes in two pieces with the v=1 line in the first. The client must go on reading
  // until the proxy hangs up, and the next request still follows after the usual second.
  proxy.SendBytes(kOk + std::string("v=1\r\n"));
  client->Pump();
  ReplyWith(Line("3C 00000070 00000000 00000041"));
  EXPECT_THAT(client->Events(), ElementsAre("group-gone 41"));
  NextRequest();
  EXPECT_EQ(waited, 1000);
}

TEST_F(Tunnel, ARequestThatCannotBeSentIsTriedAgainOnceTheTunnelHasBeenUp) {
  Enter();
  Say("second try");
  // The send fails once, so the first attempt brings the proxy no text. The line must be kept and
  // go out with the next one, where a space is written as a plus.
  const FailingCalls failing(SystemCall::kSend, ECONNRESET, 1);
  EXPECT_EQ(NextRequest(), "");
  EXPECT_THAT(NextRequest(), testing::HasSubstr("second+try"));
}

TEST_F(Tunnel, LinesAreAcknowledgedAtOnceAndPositionsCoalesced) {
  Enter();
  chngrpReqJoin(client->session, kWireScene, kWireGroup, kWireContext, 1);
  // This exchange carries off the join, so that the next request holds just what is queued from
  // here on.
  NextRequest();
  Reply();
  chnavSndPosition(client->session, kWireScene, 0, {.x = 0.01f});
  Say("hi");
  chnavSndPosition(client->session, kWireScene, 0, {.x = 0.02f});
  // The client's own line is reported before any answer from the server. Of the two positions only
  // one is sent, behind the line although the first was set before it.
  EXPECT_THAT(client->Events(), ElementsAre("said 11 flags 0 kind 32 hi$"));
  EXPECT_THAT(PacketsIn(NextRequest()),
              ElementsAre(Is("0D ???? 00 12 00000011 00000040 'hi'"), Is("06 00000011 02 ...")));

  // The server's frame has the number 0102, and the next request confirms it with 0E and the same
  // number.
  Reply(Line("0D 0102 00 3C 00000070 00000000 00000041"));
  EXPECT_THAT(client->Events(), ElementsAre("group-gone 41"));
  EXPECT_THAT(PacketsIn(NextRequest()), ElementsAre(Is("0E 0102")));
}

TEST_F(Tunnel, AClosingGoesOutAtOnceWhateverThePace) {
  Enter();
  NextRequest();
  Reply("w=19\r\n");
  chnsessCloseScene(client->session, kWireScene);
  client->Pump();
  // A patience of 0 shows that the closing does not wait for the pause that the server has just
  // asked for.
  EXPECT_THAT(PacketsIn(NextRequest(0)), ElementsAre(Is("0F 00000011 ...")));
  Reply();
  chnsessClose(client->session);
  client->Pump();
  EXPECT_THAT(PacketsIn(NextRequest(0)), ElementsAre(Is("0F 00000005 ...")));
}

TEST_F(Tunnel, TheServerSetsThePaceWithinLimits) {
  Enter();
  // The first exchange delivers the settings, and the pause is measured from there to the next
  // request, with the given number of lines waiting.
  const auto pauseAfter = [&](const std::string& lines, int linesSaid) {
    NextRequest();
    Reply(lines);
    for (int i = 0; i < linesSaid; ++i) Say("hi");
    NextRequest();
    Reply();
    return waited;
  };
  // A w of 25 is beyond the limit and leaves the pause at one second, while 5 is taken as 5,000
  // ms. Eight waiting lines do not shorten that when p is 4, but they do when p is 5, down to 400
  // ms.
  EXPECT_EQ(pauseAfter("w=25\r\n", 0), 1000);
  EXPECT_EQ(pauseAfter("w=5\r\np=4\r\n", 8), 5000);
  EXPECT_EQ(pauseAfter("p=5\r\n", 8), 400);
}

TEST_F(Tunnel, PollingSlowsDownAfterHalfAMinute) {
  Enter();
  std::vector<os::Ticks> pauses;
  for (int i = 0; i < 33; ++i, Reply()) {
    NextRequest();
    pauses.push_back(waited);
  }
  // At one request a second, this pause still lies within the first half minute, and the last one
  // lies beyond it.
  EXPECT_EQ(pauses[25], 1000);
  EXPECT_EQ(pauses[32], 6000);
}

TEST_F(Tunnel, OnlyACompleteSuccessfulReplyAnswersARequest) {
  Enter();
  Say("must not be lost");
  const std::string request = NextRequest();
  // Before "/httptunnel.pl" come the tunnel with 8 digits, a slash and the time with 8 digits, so
  // the time starts 17 characters back. It is the only part of a repeat that may differ.
  const size_t timeField = request.find("/httptunnel.pl") - 17;
  // An error status, a missing v=1 line, an empty reply and an endless line each count as no
  // answer. The first has a well-formed frame in its body, which must not turn into an event.
  const std::string failures[] = {
      "HTTP/1.0 502 Bad Gateway\r\n\r\n" + Line("83 00000000 'E' 'x'") + "v=1\r\n",
      std::string(kOk) + kAccepted, "", kOk + std::string(30'000, 'x') + "\nv=1\r\n"};
  for (const std::string& failure : failures) {
    ReplyWith(failure);
    const std::string repeat = NextRequest();
    EXPECT_EQ(waited, 11'000);
    EXPECT_EQ(repeat, std::string(request).replace(
                          timeField, 8, Format("%08x", static_cast<uint32_t>(os::NowUnixSeconds()))));
  }
  Reply();
  EXPECT_THAT(NextRequest(), testing::Not(testing::HasSubstr("must+not")));
  EXPECT_THAT(client->Events(), IsEmpty());
}

TEST_F(Tunnel, ARequestIsGivenUpTwentySecondsAfterItsFourthResend) {
  Enter();
  Say("in vain");
  // One send and four resends make five. The sixth request comes after 21 seconds instead of 11,
  // and no longer holds the line.
  for (int sends = 0; sends < 5; ++sends) {
    EXPECT_THAT(NextRequest(), testing::HasSubstr("in+vain"));
    ReplyWith(std::string(kOk) + kAccepted);
  }
  EXPECT_THAT(NextRequest(),
              testing::AllOf(testing::StartsWith("POST"), testing::Not(testing::HasSubstr("in+vain"))));
  EXPECT_EQ(waited, 21'000);
}

TEST_F(Tunnel, ItOutlastsAProxyThatRestartsButNotOneThatStaysAway) {
  Enter();
  // The address is kept because the new host must listen on the same port to be found again.
  const os::Address address = proxy.address();
  proxy = TcpHost();
  Say("patience");
  client->RunFor(20'000);
  proxy = TcpHost(address);
  EXPECT_THAT(NextRequest(), testing::HasSubstr("patience"));
  Reply();

  proxy = TcpHost();
  // The session survives an absence of 50 seconds and is lost before 60 are over.
  client->RunFor(50'000);
  EXPECT_THAT(client->Events(), IsEmpty());
  client->RunFor(10'000);
  EXPECT_THAT(client->Events(), ElementsAre("lost error -2019"));
}

TEST_F(Tunnel, ARedirectChangesWhomTheRequestsName) {
  NextRequest();
  ReplyWith(kOk + chnHttpEncode(Bytes("000C 0001 0000 0014 0A000002 1004")) + "v=1\r\n");
  EXPECT_THAT(NextRequest(), testing::StartsWith("POST http://10.0.0.2:4100/"));
}

}  // namespace
}  // namespace korvo::test
