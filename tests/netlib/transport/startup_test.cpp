// The client id, local ports, the version query and the event queue.
#include <unistd.h>

#include "netlib/transport/chnconfig.h"
#include "platform/os/files.h"
#include "tests/netlib/transport/wire_fixture.h"
#include "tests/support/environment.h"

namespace korvo::test {
namespace {

// The client id is eight bytes scattered over a file of 76: the bytes at offsets 3, 19, 35 and 51,
// then those at 11, 27, 43 and 59. The first four together are the Unix time at which the id was
// made, with the high byte first, and the last four are left open here.
TEST_F(Wire, TheClientIdIsKeptInItsFileAndZeroOnceThatIsDamaged) {
  const os::TemporaryDirectory home;
  const std::string path = home.path() + "csinit.dat";
  // The substr drops the last character of the path, its separator, so this call names the
  // directory without one. The call further down keeps it, and must find the same file and give
  // the same id.
  const std::string id = chnsessLoadClientId(home.path().substr(0, home.path().size() - 1));
  const std::string file = os::ReadFile(path).value();
  ASSERT_EQ(file.size(), 76u);
  EXPECT_EQ(id, (std::string{file[3], file[19], file[35], file[51], file[11], file[27], file[43], file[59]}));
  EXPECT_THAT(id, Is(Format("%08X ????????", static_cast<uint32_t>(os::NowUnixSeconds()))));
  EXPECT_EQ(chnsessLoadClientId(home.path()), id);

  // Offset 19 holds the second byte of the id. One flipped bit there, one byte too few (75) or one
  // too many (77) each turn the whole id into eight zero bytes, and the damaged file is left as it
  // was, not replaced by a new one.
  std::string changed = file;
  changed[19] ^= 1;
  for (const std::string& damaged : {changed, file.substr(0, 75), file + 'x'}) {
    os::WriteFile(path, damaged);
    EXPECT_THAT(chnsessLoadClientId(home.path()), Is("00000000 00000000"));
    EXPECT_EQ(os::ReadFile(path), damaged);
  }
  // A directory that does not exist gives an empty string, which a caller can tell from the eight
  // zero bytes of a damaged file.
  EXPECT_EQ(chnsessLoadClientId(home.path() + "missing/"), "");
}

// A process keeps its client id for good, so this one gets a process of its own.
TEST_F(Wire, TheLoginCarriesTheClientId) {
  const os::TemporaryDirectory home;
  UdpHost server;
  // The server is opened before the child starts, so the login waits in a socket that the parent
  // can still read. _exit leaves before the temporary WireClient is destroyed, so nothing that its
  // destructor might send can follow the login.
  EXPECT_EXIT(
      {
        chnsessLibInit(home.path().c_str(), 17);
        _exit(WireClient().Open(server.address()));
      },
      testing::ExitedWithCode(0), "");
  // The parent reads the id back from the file in home, and it must be the last eight bytes of the
  // login that the child sent.
  EXPECT_THAT(server.TakeLast(),
              Is("13 00000071 ???? 03'ada' 01 02'pw'" + Hex(chnsessLoadClientId(home.path()))));
}

TEST_F(Wire, SocketsTakeTheFreePortsOfTheRangeInTurnAndThenAny) {
  // A loopback address of our own, so that nobody else holds these ports.
  const uint32_t host = os::kLoopbackHost + 0x100 + static_cast<uint32_t>(getpid());
  // Port 14201, the middle one of the range, stays taken for the whole test.
  os::Socket taken = os::Socket::Udp();
  ASSERT_EQ(taken.Bind({host, 14201}), os::SocketError::kNone);
  chnsessSetLocalAddress(host);
  chnsessSetPortRange(14200, 14202);

  UdpHost server;
  // All three clients live until the end of the test, so each keeps its port while the next one
  // looks for a free one.
  WireClient clients[3];
  std::vector<os::Address> used;
  for (WireClient& client : clients) {
    client.Open(server.address());
    // The login itself is of no interest. What counts is server.client, which then names the
    // address it came from.
    server.Take();
    used.push_back(server.client);
    EXPECT_EQ(chnsessGetLocalPort(client.session), server.client.port);
  }
  // The first client gets 14200, the second passes over 14201 and gets 14202. The third finds the
  // range used up and gets some other port, and the server then sees it at the plain loopback
  // address, not at the one that was set.
  EXPECT_THAT(used, ElementsAre(os::Address{host, 14200}, os::Address{host, 14202},
                                testing::Field(&os::Address::host, os::kLoopbackHost)));
}

TEST_F(Wire, AnOpenThatCannotStartSaysWhy) {
  WireClient client;
  // Names under .invalid are reserved and never resolve. The other failures are a port above
  // 65535, a name of 256 characters, which the one length byte before it in the login cannot
  // count, and a handle that belongs to no open session.
  EXPECT_EQ(chnsessOpen(client.session, 0, "nowhere.invalid", 2000, "", ""), kChnHostNotFound);
  EXPECT_EQ(chnsessOpen(client.session, 0, "127.0.0.1", 70000, "", ""), kChnBadArgument);
  EXPECT_EQ(chnsessOpen(client.session, 0, "127.0.0.1", 9, std::string(256, 'x'), ""), kChnBadArgument);
  EXPECT_EQ(chnsessOpen(client.session + 1, 0, "127.0.0.1", 9, "", ""), kChnBadSession);
}

TEST_F(Wire, OneVersionQueryServesAllSessionsAndOnlyItsAnswerIsTaken) {
  UdpHost server, versionServer, stranger;
  const ScopedVariable setting("KORVO_VERSION_SERVER", os::AddressText(versionServer.address()));
  chibuildSetVersionQuery(1);
  chibuildSetVersionNumber(40300);
  // The stamp is taken before the clock moves on, so it is the time of the first login. The one
  // query carries it, followed by the version number: 40300 is 9D6C in hexadecimal.
  const std::string stamp = Format("%08X", static_cast<uint32_t>(os::NowUnixSeconds()));
  WireClient first, second;
  first.LogIn(server);
  library.clock.Advance(2000);
  second.LogIn(server);
  EXPECT_THAT(versionServer.Take(), ElementsAre(Is("82" + stamp + "11000000 00009D6C")));

  // The stranger aims at the socket that sent the query and knows the right stamp, but sends from
  // another address than the version server, so its message is dropped.
  stranger.client = versionServer.client;
  stranger.Send("83" + stamp + "'S' 'forged'");
  // This one has the right sender but another stamp, and is dropped as well. Only the next, with
  // both right, becomes an event.
  versionServer.Send("83 00000001 'E' 'stale'");
  versionServer.Send("83" + stamp + "'S' 'too old'");
  EXPECT_THAT(first.Events(), ElementsAre("hub 4 too old$"));
  // The session's own server may pass the answer on too, here inside a numbered 0D frame. The
  // letter decides the first number of the event: 'S' gives 4, and the unknown 'x' gives 0.
  server.Send("0D 0001 00 83" + stamp + "'x' 'hello' 00");
  EXPECT_THAT(second.Events(), ElementsAre("hub 0 hello$"));
}

TEST_F(Wire, TheLoginGoesOutWhenTheVersionServerIsUnknown) {
  // The query is switched on but has no server to go to. That must neither fail the open nor hold
  // back the login.
  const ScopedVariable setting("KORVO_VERSION_SERVER", std::nullopt);
  chibuildSetVersionQuery(1);
  UdpHost server;
  WireClient client;
  EXPECT_EQ(client.Open(server.address()), 0);
  EXPECT_THAT(server.Take(), ElementsAre(Is("13 ...")));
}

TEST_F(InScene, AReceiveTakesNineDatagramsAPollWithinItsBudget) {
  for (int i = 0; i < 20; ++i) server.Send("3C 00000070 00000000 00000041");
  const auto process = [&] {
    int count = 0;
    while (chnEvtProcess(kAllSessions) > 0) ++count;
    return count;
  };
  // Processing alone hands out nothing, because only a receive moves datagrams from the socket to
  // the queue.
  EXPECT_EQ(process(), 0);
  // The receive returns its number of polls, not of datagrams: two polls of nine bring 18 of the
  // 20, and the last two come with the single poll of the next receive.
  EXPECT_EQ(chnEvtReceive(session, 0), 2);
  EXPECT_FALSE(chnEvtDrained(session));  // two datagrams wait for the next pass
  EXPECT_EQ(process(), 18);
  EXPECT_EQ(chnEvtReceive(kAllSessions, 10), 1);
  EXPECT_TRUE(chnEvtDrained(kAllSessions));
  EXPECT_EQ(process(), 2);
  server.Send("3C 00000070 00000000 00000041");
  EXPECT_TRUE(chnEvtDrained(session));  // until it receives again
  EXPECT_EQ(chnEvtReceive(session, 0), 1);
  EXPECT_EQ(process(), 1);
}

// The queue grows and wraps around while the first line is in its handler, and the records of lines and of
// other events are used again for one another.
TEST_F(InScene, ALineStaysWholeWhileItsHandlerReceivesMoreEvents) {
  client.Meet(server, bo);
  static UdpHost* sender;
  static CSHandle receiver;
  static bool received;
  // The handler has no captures, so it reaches the test's objects through statics. They are set
  // anew here because they would keep their old values if the test ran twice in one process.
  sender = &server;
  receiver = session;
  received = false;
  chnEvtSetHandler(session, CHNEVT_GROUP_DATA, [](chnEvtId, chnEvent& event) {
    // Only the first line feeds the queue. The lines that follow come through this handler too and
    // must leave at once.
    if (std::exchange(received, true)) return;
    const std::string before = event.as<chnGroupData>().bytes;
    for (int i = 0; i < 20; ++i) {
      sender->Send("37 00000022 00000040 00 05 'a line of some length, beyond a short string'");
      sender->Send("3C 00000070 00000000 00000041");
      sender->Send("12 00000022 00000040 'short'");
    }
    // The comparison is added as 0 or 1, so the loop ends after four receives that brought
    // nothing, not necessarily in a row.
    for (int quiet = 0; quiet < 4;) quiet += chnEvtReceive(receiver, 10) < 1;
    EXPECT_EQ(event.as<chnGroupData>().bytes, before);
  });
  server.Send("12 00000022 00000040 'the first line, which is long enough to live on the heap'");
  const std::vector<std::string> events = client.Events();
  // The first line, and then 20 rounds of three events each, make 61.
  ASSERT_THAT(events, SizeIs(61));
  EXPECT_EQ(events[0], "said 22 flags 1 kind 32 the first line, which is long enough to live on the heap$");
  for (size_t i = 1; i < events.size(); i += 3) {
    EXPECT_EQ(events[i], "said 22 flags 3 kind 5 a line of some length, beyond a short string") << i;
    EXPECT_EQ(events[i + 1], "group-gone 41") << i;
    EXPECT_EQ(events[i + 2], "said 22 flags 1 kind 32 short$") << i;
  }
  // One line of each sort after the other, so that flags or kind left over from a record's earlier
  // use would show.
  server.Send("37 00000022 00000040 00 05 'raw'");
  EXPECT_THAT(client.Events(), ElementsAre("said 22 flags 3 kind 5 raw"));
  server.Send("12 00000022 00000040 'plain'");
  EXPECT_THAT(client.Events(), ElementsAre("said 22 flags 1 kind 32 plain$"));
}

TEST_F(InScene, AHandlerThatDestroysTheSessionIsTheLast) {
  // The event must outlive its session until the handler returns. The topic is long enough to need
  // heap memory, so an early release would not go unnoticed.
  chnEvtSetHandler(session, CHNEVT_GROUP_NEW, [](chnEvtId, chnEvent& event) {
    chnsessDestroy(event.as<chnGroupNew>().session);
    EXPECT_EQ(event.as<chnGroupNew>().topic, "a topic too long for a short string");
  });
  // A second handler for the same event is added behind the first, and must not run once the first
  // has destroyed the session.
  chnEvtSetHandler(session, CHNEVT_GROUP_NEW, [](chnEvtId, chnEvent&) { ADD_FAILURE(); });
  server.Send("3B 00000070 00000000 00000041 00000001 23'a topic too long for a short string' 00");
  server.Send("3C 00000070 00000000 00000041");
  // The event that was being handled is recorded, the group-gone queued behind it is not, and the
  // dead handle now gives -1.
  EXPECT_THAT(client.Events(), SizeIs(1));
  EXPECT_EQ(chnEvtProcess(session), -1);
}

}  // namespace
}  // namespace korvo::test
