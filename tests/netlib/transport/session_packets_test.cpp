// Logging in, scenes, lists, resends and refusals, byte for byte.
#include "tests/netlib/transport/wire_fixture.h"

namespace korvo::test {
namespace {

// The server's refusal of a request: an error number, then the request itself.
void Refuse(UdpHost& server, int number, std::string_view request) {
  server.Send(Format("09 %02X", number) + Hex(request));
}

TEST_F(Wire, EachSessionResendsItsLoginEverySecondUntilItIsAnswered) {
  UdpHost server, otherServer;
  WireClient client, otherClient;
  client.Open(server.address());
  otherClient.Open(otherServer.address());
  const std::string login = server.TakeLast();
  EXPECT_THAT(login, Is("13 00000071 ???? 03'ada' 01 02'pw'"));
  for (int second = 0; second < 2; ++second) {
    // All clients share one test clock: running this one moves time on for the other too, which
    // then needs only a pump.
    client.RunFor(1000);
    otherClient.Pump();
  }
  // Resends are identical to the first login, sequence number included, so one answer settles all
  // of them.
  EXPECT_THAT(server.Take(), ElementsAre(login, login));
  // The first login and two resends, as this server's packets have not been taken before.
  EXPECT_THAT(otherServer.Take(), SizeIs(3));

  server.Answer(login, "14 00000005 SSSS 00000071");
  EXPECT_THAT(client.Events(), ElementsAre("login 5"));
  client.RunFor(13'000);
  // With the login answered, only keep-alives follow, carrying the session id from the reply.
  EXPECT_THAT(server.Take(), ElementsAre(Is("15 00000005"), Is("15 00000005"), Is("15 00000005")));
}

TEST_F(Wire, ARefusedLoginIsReportedOnceAndNotResent) {
  // 0 and 21 have no code of their own and share -2064.
  const std::pair<int, const char*> cases[] = {{1, "-2061"},  {10, "-2062"}, {12, "-2070"}, {16, "-2078"},
                                               {20, "-2077"}, {0, "-2064"},  {21, "-2064"}, {4, "-2063"}};
  for (const auto& [number, code] : cases) {
    UdpHost server;
    WireClient client;
    client.Open(server.address());
    const std::string login = server.TakeLast();
    // Six is one more than the five refusals with error 4 that end a session, so the sixth also
    // shows that the loss is not reported twice.
    for (int repeat = 0; repeat < 6; ++repeat) Refuse(server, number, login);
    // Error 4 ends the session, and its loss is the one report.
    const std::string reported = number == 4 ? "lost error -2063" : Format("login error %s 0", code);
    EXPECT_THAT(client.Events(), ElementsAre(reported));
    client.RunFor(5000);
    EXPECT_THAT(server.Take(), IsEmpty());
  }
}

TEST_F(LoggedIn, TheFifthErrorFourInARowEndsTheSession) {
  const auto refuseKeepAlives = [&](int count) {
    // Each refusal is of a keep-alive, 15 with the session id.
    for (int i = 0; i < count; ++i) server.Send("09 04 15 00000005");
    return client.Events();
  };
  EXPECT_THAT(refuseKeepAlives(4), IsEmpty());
  // A successful exchange with the server sets the count back to zero.
  client.Enter(server);
  EXPECT_THAT(refuseKeepAlives(4), IsEmpty());
  // The fifth in a row is the first of these three. The other two reach a session already ended
  // and add no report.
  EXPECT_THAT(refuseKeepAlives(3), ElementsAre("lost error -2063"));
  client.RunFor(7000);
  EXPECT_THAT(server.Take(PKT_SESSION_ALIVE), IsEmpty());
}

TEST_F(LoggedIn, ARequestIsSentTwentyFiveTimesButAnOpenSceneForEver) {
  chnsessReqSceneList(session, kWireContext);
  EXPECT_THAT(server.Take(), ElementsAre(Is("16 00000005 ???? 14")));
  // A request waits just over 2.5 s for its reply: nothing at 2500 ms, a resend at 2501.
  client.RunFor(2500);
  EXPECT_THAT(server.Take(), IsEmpty());
  client.RunFor(1);
  EXPECT_THAT(server.Take(), SizeIs(1));
  client.RunFor(90'000);
  // One first sending, one resend and these 23 make 25. At 2.5 s apart they take under 60 s, so
  // the rest of the 90 s shows that sending has stopped.
  EXPECT_THAT(server.Take(PKT_REQUEST), SizeIs(23));

  chnsessOpenScene(session, kWireContext, true, "plaza", "ada", "", "");
  client.RunFor(79'000);
  // More than 25 and still going, so this request has no such limit.
  EXPECT_THAT(server.Take(PKT_OPEN_SCENE), SizeIs(31));
  // Giving up on the scene list is silent as well.
  EXPECT_THAT(client.Events(), IsEmpty());
}

TEST_F(Wire, OpeningASceneHasATrailerFromProtocol107) {
  for (const uint32_t version : {106, 107}) {
    UdpHost server;
    WireClient client;
    client.LogIn(server, version);
    chnsessOpenScene(client.session, kWireContext, false, "plaza", "ada", "def", "card");
    // The trailer ends with our own host only when the system can tell it.
    const std::string trailer = "00000071" + (os::OwnHost() ? Format("%08X", *os::OwnHost()) : "");
    const std::string request = server.TakeLast();
    // The last digit of 11000001 follows the third argument: false gives 1, true gives 0.
    EXPECT_THAT(request, Is("01 00000005 ???? 04 11000001 05'plaza' 04'ada'00 04'card' 03'def'" +
                            (version > 106 ? trailer : "")));
    server.Answer(request, "02 00000000 SSSS 00000011 00000070");
    EXPECT_THAT(client.Events(), ElementsAre("scene 70 11"));
  }
}

TEST_F(LoggedIn, WhatDoesNotFitIntoTheOpenRequestFollowsItsReply) {
  const std::string name(200, 'n'), card(255, 'c'), definition(100, 'd');
  // A card's length is sent in one byte, so 255 characters are the most it can have and the 256th
  // is refused.
  EXPECT_EQ(chnsessOpenScene(session, kWireContext, true, name, "ada", definition, card + 'c'),
            kChnBadArgument);
  chnsessOpenScene(session, kWireContext, true, name, "ada", definition, card);
  const std::string request = server.TakeLast();
  // The definition's length is 00 here: the field stays, but its 100 bytes are held back.
  EXPECT_THAT(request,
              Is("01 00000005 ???? 04 11000000 C8'" + name + "' 04'ada'00 FF'" + card + "' 00 00000071..."));
  server.Answer(request, "02 00000000 SSSS 00000011 00000070");
  // The scene is not reported yet, because its definition has still to be set.
  EXPECT_THAT(client.Events(), IsEmpty());

  // The reply supplied the scene 70 and the member id 11 that this follow-up must name. 64 is the
  // length of the definition, 100.
  const std::string attributes = server.TakeLast();
  EXPECT_THAT(attributes, Is("17 00000005 ???? 1D 00000070 00000011 02 64'" + definition + "'"));
  server.Answer(attributes, "18 00000000 SSSS 1D 00000070 00000011 02");
  EXPECT_THAT(client.Events(), ElementsAre("scene 70 11"));
}

TEST_F(LoggedIn, TheSceneListComesInPartsAndIsNotResentBetweenThem) {
  chnsessReqSceneList(session, kWireContext);
  const std::string request = server.TakeLast();
  // After the total of 3, the 02 says that more parts will come, and 01 marks the last.
  server.Answer(request, "17 00000000 SSSS 14 00000003 02 00000001 00000009 01'a' 00000002 00000000 01'b'");
  client.RunFor(2000);
  // A part may also arrive inside an envelope, and counts for the same request.
  server.Answer(request, "0D 0001 00 17 00000000 SSSS 14 00000003 01 00000003 00000001 01'c'");
  // The part before this one was the last, so the request is finished and this reply finds no
  // taker.
  server.Answer(request, "17 00000000 SSSS 14 00000003 01 00000004 00000001 04'late'");
  // Longer than the resend time, so a request still thought open would show up in the take below.
  client.RunFor(3000);
  EXPECT_THAT(client.Events(), ElementsAre("scenes of 3, 1 9 a, 2 0 b", "scenes of 3, 3 1 c"));
  EXPECT_THAT(server.Take(PKT_REQUEST), IsEmpty());
}

TEST_F(InScene, TheSceneListValuesSwitchToTheExtendedList) {
  // Once the server has sent these values, the client asks for the list with 24 in place of 14.
  server.Send("34 00000000 00000070 00000008 00000000 00000003 00 00");
  client.Pump();
  uint32_t first = 0, second = 0, third = 0;
  EXPECT_EQ(chnsessGetSceneListInfo(session, &first, &second, &third), 0);
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_THAT((std::vector{first, second, third}), ElementsAre(8, 3, 1));
  chnsessReqSceneList(session, kWireContext);
  const std::string request = server.TakeLast();
  EXPECT_THAT(request, Is("16 00000005 ???? 24"));
  server.Answer(request, "17 00000000 SSSS 24 00000001 01 00001A2B 00000002 05'plaza'");
  // An octal escape ends after three digits: \001 is one byte, and the text "1a2b" follows it.
  EXPECT_THAT(client.Events(), ElementsAre("scenes of 1, 1a2b 2 \0011a2b plaza"));

  WireClient old;
  // This session has not been sent the values, so it has none to give and keeps to the plain list.
  old.LogIn(server, 112);
  EXPECT_EQ(chnsessGetSceneListInfo(old.session, &first, nullptr, nullptr), kChnNoState);
  chnsessReqSceneList(old.session, kWireContext);
  EXPECT_THAT(server.TakeLast(), Is("16 00000005 ???? 14"));
}

// One kind of request with what belongs on the wire and what the client must report. The functions
// are plain pointers, so the lambdas in the table cannot capture and carry their arguments as
// constants.
struct Exchange {
  int32_t (*ask)(CSHandle);
  int32_t (*cancel)(CSHandle);
  const char* request;
  const char* reply;
  const char* answered;
  // Null where a refusal is not reported at all.
  const char* refused;  // with error 7
};

// Two replies also test incomplete lists. The second group announces a name of 9 bytes but has
// only 3, so it is left out while the total stays at 2. Member 33 is unknown to the client and is
// counted as skipped, leaving only 11.
const Exchange kExchanges[] = {
    {[](CSHandle s) { return chnsessReqAuthUrl(s, "plaza"); }, chnsessCancelAuthUrl,
     "35 00000005 ???? 05'plaza'", "36 00000005 SSSS 03'url'", "auth-url plaza url",
     "auth-url error -2067 plaza "},
    {[](CSHandle s) { return chnsessReqSceneUrl(s, 0x71, 7); },
     [](CSHandle s) { return chnsessCancelSceneUrl(s, 0x71); }, "16 00000005 ???? 25 00000071 03",
     "17 00000000 SSSS 25 00000071 63 03 03'url'", "scene-url 71 url", nullptr},
    {[](CSHandle s) { return chnsessReqSetMotionName(s, kWireScene, 7, "wave"); },
     [](CSHandle s) { return chnsessCancelSetMotionName(s, kWireScene); },
     "1A 00000011 ???? 1D 00000011 0C 05'wave'00", "1B 00000070 SSSS 1D 00000011 0C 05'wave'00",
     "motion-name 70 wave$", "motion-name error -2067 70 wave$"},
    {[](CSHandle s) { return chnavReqAll(s, kWireScene, 7); },
     [](CSHandle s) { return chnavCancelReqAll(s, kWireScene); }, "16 00000005 ???? 15 00000070",
     "17 00000000 SSSS 15 00000070 00000000 00", "avatars of 0 skipped 0", nullptr},
    {[](CSHandle s) { return chnavReqAttributes(s, kWireScene, kWireSelf, 7, kAttrPosition); },
     [](CSHandle s) { return chnavCancelReqAttributes(s, kWireScene, kWireSelf, kAttrPosition); },
     "19 00000011 ???? 1D 00000011 0B", "1A 00000070 SSSS 1D 00000011 0B 00000000 00000000 00000000 00000000",
     "position 11 at 0 0 0 facing 0 0 0 0.00", "position error -2067 11 at 0 0 0 facing 0 0 0 0.00"},
    {[](CSHandle s) { return chngrpReqStart(s, kWireScene, 7, 3, "Tea", "hot"); },
     [](CSHandle s) { return chngrpCancelStart(s, kWireScene, 7); },
     "10 00000011 ???? 00000003 03'Tea' 03'hot'", "11 00000070 SSSS 00000041 00000007 00000003 03'Tea'",
     "started 0 41", "started -2067 0"},
    {[](CSHandle s) { return chngrpReqJoin(s, kWireScene, 0x41, 7, 1); },
     [](CSHandle s) { return chngrpCancelJoin(s, kWireScene, 0x41); },
     "1D 00000011 ???? 08 00000041 00000001 00000000", "1E 00000070 SSSS 08 00000041 00000001", "joined 41 1",
     "joined error -2067 41 1"},
    {[](CSHandle s) { return chngrpReqList(s, kWireScene, 7); },
     [](CSHandle s) { return chngrpCancelList(s, kWireScene); }, "1C 00000011 ???? 05",
     "1D 00000070 SSSS 05 00000002 02 00000041 00000000 00000004 03'Tea' 00000042 00000000 00000001 09'cut'",
     "groups of 2, 41 4 Tea", "groups error -2067 of 0"},
    {[](CSHandle s) { return chngrpReqMemberList(s, kWireScene, 0x41, 7); },
     [](CSHandle s) { return chngrpCancelMemberList(s, kWireScene, 0x41); }, "1C 00000011 ???? 06 00000041",
     "1D 00000070 SSSS 06 00000041 00000002 02 00000011 00000000 00000033 00000000",
     "members of 2 skipped 1, 11", "members error -2067 of 0 skipped 0"},
    {[](CSHandle s) { return chngrpReqDescription(s, kWireScene, 0x41, 7); },
     [](CSHandle s) { return chngrpCancelDescription(s, kWireScene, 0x41); }, "1C 00000011 ???? 07 00000041",
     "1D 00000070 SSSS 07 00000041 00000001 00000002 00000003 00000004 00000009 00000006 00000007 01'x' "
     "03'hot'",
     "description 41 9 hot", "description error -2067 41 0 "},
};

TEST_F(InScene, EachRequestIsAnsweredRefusedOrCancelledOnce) {
  for (const Exchange& exchange : kExchanges) {
    SCOPED_TRACE(exchange.request);
    // Each of the three outcomes needs a fresh request, since the one before is already settled.
    const auto ask = [&] {
      EXPECT_EQ(exchange.ask(session), 0);
      return server.TakeLast();
    };
    std::string request = ask();
    EXPECT_THAT(request, Is(exchange.request));
    // The second copy must find no open request, or the event would come twice.
    for (int repeat = 0; repeat < 2; ++repeat) server.Answer(request, exchange.reply);
    EXPECT_THAT(client.Events(), ElementsAre(exchange.answered));

    request = ask();
    for (int repeat = 0; repeat < 2; ++repeat) Refuse(server, 7, request);
    // Both matchers are built whichever is chosen, so a null text is replaced by an empty one
    // before it reaches ElementsAre.
    EXPECT_THAT(client.Events(),
                testing::Conditional(exchange.refused != nullptr,
                                     ElementsAre(exchange.refused ? exchange.refused : ""), IsEmpty()));
    // A cancelled request takes its reply silently, even though the reply is a good one.
    request = ask();
    EXPECT_EQ(exchange.cancel(session), 0);
    server.Answer(request, exchange.reply);
    EXPECT_THAT(client.Events(), IsEmpty());
  }
}

TEST_F(LoggedIn, ARefusedSceneCanBeTriedAgain) {
  chnsessOpenScene(session, kWireContext, true, "vault", "ada", "", "");
  Refuse(server, 9, server.TakeLast());
  EXPECT_THAT(client.Events(), ElementsAre("scene error -2065 0 0"));
  // The failed attempt must leave nothing behind that blocks the same context from entering a
  // scene.
  client.Enter(server);
  EXPECT_EQ(chnavSndPosition(session, kWireScene, 0, {}), 0);
}

TEST_F(InScene, ASceneLivesUntilEachOfItsServersHasConfirmedTheClose) {
  UdpHost motionServer;
  // Gives the scene a second server, so that its close has to be confirmed twice.
  server.Send("0A 00000011 0000 06" + Hex(motionServer.address()));
  client.Pump();
  // Clears what this server has received so far, so that the close is the last packet taken from
  // it.
  motionServer.Take();
  chnsessCloseScene(session, kWireScene);
  const std::string first = server.TakeLast();
  const std::string second = motionServer.TakeLast();
  EXPECT_THAT(first, Is("0F 00000011 ????"));
  EXPECT_THAT(second, Is("0F 00000011 ????"));

  // A close is confirmed by sending the same packet back, sequence number included.
  server.SendBytes(first);
  client.RunFor(9000);
  // With one confirmation still lacking, the scene's members can still be looked up.
  EXPECT_EQ(chnavGetClientType(session, kWireScene, kWireSelf), 17);
  // Only the server that has not confirmed gets the close again.
  EXPECT_THAT(motionServer.Take(), ElementsAre(second, second, second));
  motionServer.SendBytes(second);
  client.Pump();
  // Closing again reports an unknown scene, which shows that the second confirmation removed it.
  EXPECT_EQ(chnsessCloseScene(session, kWireScene), kChnNoScene);
}

TEST_F(InScene, ASceneEnteredAgainIsNotConfusedWithTheOneStillClosing) {
  chnsessCloseScene(session, kWireScene);
  const std::string close = server.TakeLast();
  chnsessOpenScene(session, kWireContext, true, "plaza", "ada", "", "");
  // Our member id is now 12 in the same scene 70. It is what tells this stay from the one being
  // closed as 11.
  server.Answer(server.TakeLast(), "02 00000000 SSSS 00000012 00000070");
  client.Pump();
  chnavSndPosition(session, kWireScene, 0, {});
  EXPECT_THAT(server.TakeLast(), Is("06 00000012 ..."));
  // The confirmation belongs to the old stay. Matched by scene number alone, it would take the new
  // one down with it.
  server.SendBytes(close);
  client.RunFor(9000);
  // A position still goes out for member 12, so the new stay survived.
  EXPECT_THAT(server.Take(PKT_POSITION), ElementsAre(Is("06 00000012 ...")));
}

TEST_F(InScene, TheConnectionEndsWhenTheCloseIsConfirmedOrGivenUp) {
  for (const bool confirmed : {true, false}) {
    chnsessClose(session);
    const std::string close = server.TakeLast();
    EXPECT_THAT(close, Is("0F 00000005 ????"));
    if (confirmed) server.SendBytes(close);
    // Long enough for all 25 sendings, which at 2.5 s apart take about a minute.
    client.RunFor(70'000);
    // Asked after the end, this must not put anything on the wire.
    chnsessReqSceneList(session, kWireContext);
    // Unconfirmed, the close is sent 25 times. One was taken above, which leaves 24 and nothing
    // for the list request.
    EXPECT_THAT(server.Take(), SizeIs(confirmed ? 0 : 24));
    EXPECT_THAT(client.Events(), IsEmpty());
    // The next round needs an open connection to close.
    client.LogIn(server);
  }
}

}  // namespace
}  // namespace korvo::test
