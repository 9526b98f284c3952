// A session whose socket or name lookup misbehaves.
#include "tests/netlib/transport/system_faults.h"

#include "tests/netlib/transport/wire_fixture.h"
#include "tests/support/environment.h"
#include "tests/support/eventually.h"
#include "tests/support/heap.h"

namespace korvo::test {
namespace {

TEST_F(InScene, KeepAlivesOutlastAFullSocket) {
  for (const int error : {EAGAIN, ENOBUFS}) {
    {
      // A hundred failures are more than the client uses up in these nine seconds, so not one
      // datagram gets out before the block ends.
      const FailingCalls full(SystemCall::kSendTo, error, 100);
      chnavSndPosition(session, kWireScene, 0, {});
      client.RunFor(9'000);
    }
    EXPECT_THAT(server.Take(), IsEmpty());
    client.RunFor(7'500);
    // Each of the three datagrams arrives once, the position 06 among them, so what could not be
    // sent was neither lost nor piled up.
    EXPECT_THAT(server.Take(),
                testing::UnorderedElementsAre(Is("15 00000005"), Is("0C 00000011"), Is("06 00000011 ...")));
  }
}

TEST_F(InScene, ASendIsRetriedTwentyTimesWhenTheFailureMayBeAnEarlierPackets) {
  for (const int error : {ENETDOWN, ECONNREFUSED}) {
    // Twenty failures use up the retries and the next try succeeds. With 21 that try fails too,
    // and the caller is told.
    const FailingCalls twenty(SystemCall::kSendTo, error, 20);
    EXPECT_EQ(Say("at last"), 0);
    const FailingCalls oneMore(SystemCall::kSendTo, error, 21);
    EXPECT_EQ(Say("never"), kChnFailure);
    EXPECT_THAT(server.Take(), ElementsAre(Is("0D ???? 00 12 00000011 00000040 'at last'")));
  }
}

// A burst that the socket held at once is handed over and gone; what stays behind for the next one must
// be about the size of what came, not a datagram's largest size for each of them.
TEST_F(LoggedIn, ABurstOfSmallDatagramsLeavesLittleMemoryBehind) {
  constexpr int kBurst = 150;
  const long long before = HeapInUse();
  for (int i = 0; i < kBurst; ++i) server.Send("3C 00000070 00000000 00000041");
  client.Pump();
  client.Events();
  // The limit leaves about 7,000 bytes for each of the 150 datagrams. Buffers of 64 KB kept for
  // each would come to nearly ten times the limit.
  EXPECT_LT(HeapInUse() - before, 1024 * 1024);
}

TEST_F(LoggedIn, TheTwentyFirstReceiveOnADownedNetworkEndsTheSession) {
  const FailingCalls twenty(SystemCall::kReceiveBatch, ENETDOWN, 20);
  EXPECT_THAT(client.Events(), IsEmpty());
  // The first twenty are spent by now, so this arms a fresh run that is one longer, and the
  // session is lost.
  const FailingCalls oneMore(SystemCall::kReceiveBatch, ENETDOWN, 21);
  EXPECT_THAT(client.Events(), ElementsAre("lost error -2030"));
}

TEST_F(Wire, TheVersionQueryFollowsTheLoginWhenItsLookupIsSlow) {
  UdpHost server, versionServer;
  const ScopedVariable setting("KORVO_VERSION_SERVER",
                               Format("%s:%d", SlowLookup::kName, versionServer.address().port));
  chibuildSetVersionQuery(1);
  WireClient first, second;
  {
    const SlowLookup slow;
    // The second client logs in completely while the lookup hangs, so the lookup does not hold up
    // the transport.
    second.LogIn(server);
    first.Open(server.address());
    EXPECT_THAT(server.Take(), ElementsAre(Is("13 ...")));
    EXPECT_THAT(versionServer.Take(), IsEmpty());
  }
  std::string query;
  // The lookup ends in its own time once the block above is left, so the test pumps until the
  // query appears.
  ASSERT_TRUE(Eventually([&] {
    second.Pump();
    query = versionServer.TakeLast();
    return !query.empty();
  }));
  // Bytes 1 to 4 of the query are its stamp, and an answer must repeat it to be taken. It is taken
  // from the version server and from the session's server alike.
  const std::string notice = "83" + Hex(query.substr(1, 4)) + "'I' 'news'";
  versionServer.Send(notice);
  server.Send(notice);
  EXPECT_THAT(first.Events(), ElementsAre("hub 2 news$"));
  EXPECT_THAT(second.Events(), ElementsAre("hub 2 news$"));
}

}  // namespace
}  // namespace korvo::test
