/*
 * Checks how members log in, open places, hold their names and lose their sessions, by sending
 * packets and comparing the answers. A login (13) gives a session, opening a place (01) gives an
 * avatar, and later packets name one of these ids. The server ties the ids to the address a packet
 * comes from and remembers answers by sequence number for a while. The tests therefore repeat
 * packets, switch addresses and let time pass to see what still counts.
 */
#include <algorithm>

#include "tests/server/community_fixture.h"

namespace korvo::test {
namespace {

using namespace server;
using testing::IsEmpty;

using ServerSessions = CommunityTest;

// The sequence number 0102 and the word 71 come back in the answer, with the new session's id in
// front of them.
constexpr char kLogin[] = "13 00000071 0102 03 'ada' 01 02 'pw'";
// 0b is 11, the length of address, blank and title together. The nickname's 04 includes its
// closing zero.
constexpr char kOpenPlaza[] = "01 00000001 0103 04 11000000 0b 'w.vtx Plaza' 04 'Ada' 00 00 00 00000071";

TEST_F(ServerSessions, ARepeatedRequestGetsTheSameAnswerAndActsOnce) {
  for (int copy = 0; copy < 2; ++copy) EXPECT_THAT(Ask(kAda, kLogin), Are({"14 00000001 0102 00000071"}));
  EXPECT_EQ(Ask(kAda, kOpenPlaza).at(0), Hex("02 00000001 0103 00000004 00000002"));
  EXPECT_THAT(Ask(kAda, kOpenPlaza), Are({"02 00000001 0103 00000004 00000002"}));
  // Bo uses the number 0102 too and still gets a separate answer, as numbers are remembered per
  // sender. Session 5 also shows that the repeats created nothing: 1 to 4 went to one session,
  // scene, group and avatar.
  EXPECT_THAT(Ask(kBo, "13 00000071 0102 00 01 00 0102030405060708"), Are({"14 00000005 0102 00000071"}));

  // The second copy finds the session gone and is answered all the same, so a client that missed
  // the first answer is not left asking.
  for (int copy = 0; copy < 2; ++copy) EXPECT_THAT(Ask(kAda, "0f 00000001 0104"), Are({"0f 00000001 0104"}));
  EXPECT_FALSE(community->HasSessionAt(kAda));
  EXPECT_TRUE(community->HasSessionAt(kBo));
  EXPECT_EQ(community->FindAvatar(4), nullptr);
}

TEST_F(ServerSessions, AClientRestartedOnTheSamePortGetsANewSession) {
  Ask(kAda, kLogin);
  Ask(kAda, kOpenPlaza);
  Pass(20'000);
  // Sent at once, these bytes would pass for a repeat. After 20 seconds they count as a new client
  // at that address: the old session goes with its avatar, and the counter has moved on to 5.
  EXPECT_EQ(Ask(kAda, kLogin).back(), Hex("14 00000005 0102 00000071"));
  EXPECT_EQ(community->FindAvatar(4), nullptr);
}

TEST_F(ServerSessions, KeepAlivesHoldASessionAndSilenceEndsIt) {
  Arrive(kAda, "Ada");
  Arrive(kBo, "Bo");
  // Fifteen beats of six seconds make 90, during which Bo is silent and Ada hears of no departure.
  // Six more seconds end Bo's session.
  for (int beat = 0; beat < 15; ++beat) {
    Pass(6'000);
    EXPECT_THAT(Ask(kAda, "15 00000001"), IsEmpty());
  }
  Pass(6'000);
  // The lists in a 38 are those who came and those who went, so 00 and then 01 00000006 says that
  // only Bo has left group 3.
  EXPECT_THAT(Received(kAda), Are({"E: 38 00000000 00000003 00000000 00 01 00000006",
                                   "E: 34 00000000 00000002 00000001 00000001 00000001 00 01 00000006"}));
  EXPECT_THAT(Ask(kBo, "15 00000005"), Are({"09 04 15 00000005"}));
}

TEST_F(ServerSessions, NobodyActsUnderAnotherMembersIds) {
  Arrive(kAda, "Ada");
  Arrive(kBo, "Bo");
  // Session 1 and avatar 4 exist, but from Bo's address they are refused, with reasons 04 and 09.
  EXPECT_THAT(Ask(kBo, "16 00000001 0001 14"), Are({"09 04 16 00000001 0001 14"}));
  EXPECT_THAT(Ask(kBo, "1c 00000004 0009 05"), Are({"09 09 1c 00000004 0009 05"}));
  EXPECT_THAT(Ask(kBo, "06 00000004 000000 00640000 3f 06 00"), IsEmpty()) << "a refusal would stop Bo's own";
  EXPECT_FALSE(community->FindAvatar(4)->placed);
  Ask(kBo, "0f 00000004 0002");
  Ask(kBo, "0d 0003 00 12 00000004 00000003 'forged' 00");
  // This one names Bo's own session but Ada's avatar, so a check of the session alone would let it
  // through.
  Ask(kBo, "17 00000005 0004 1d 00000002 00000004 02 01 'x'");
  ASSERT_NE(community->FindAvatar(4), nullptr);
  EXPECT_EQ(community->FindAvatar(4)->definition, Hex("'a.wrl' 00"));
  EXPECT_THAT(Received(kAda), IsEmpty());
}

TEST_F(ServerSessions, APlaceIsRefusedForItsReason) {
  Offer({.places = {{"Vault", "v.vtx", "secret"}, {"Booth", "b.vtx", "", 1}},
         .opensUnlistedPlaces = false,
         .registrationUrl = "join.html"});
  Arrive(kCy, "Cy", "Booth");
  const Id session = Reader(Ask(kAda, kLogin).at(0).substr(1)).u32();
  // Vault is opened without its password, Booth has room for one and Cy is in it, and Attic is not
  // listed while unlisted places are closed.
  const std::pair<const char*, int> cases[] = {{"v.vtx Vault", 10}, {"b.vtx Booth", 12}, {"x.vtx Attic", 9}};
  for (const auto& [place, code] : cases) {
    Writer open = Writer().u8(1).u32(session).u16(++sequence).bytes(Hex("04 11000000")).text(place);
    open.bytes(Hex("04 'Ada' 00 00 00"));
    EXPECT_EQ(AskWith(kAda, open.data()), Packets{Writer().u8(9).u8(code).bytes(open.data()).data()})
        << place;
  }
  // Session 7 follows from the setup: the two listed places and their groups take 1 to 4, and Cy
  // takes 5 and 6.
  EXPECT_THAT(Ask(kAda, "35 00000007 0001 05 'Vault'"),
              Are({"36 00000007 0001 1e 'http://10.0.0.1:2000/join.html'"}));
  EXPECT_NE(community->FindAvatar(Arrive(kBo, "Bo", "Vault", "secret").avatar), nullptr);
}

TEST_F(ServerSessions, ANameThatAnotherMemberOrABotHasIsRefusedInEveryPlace) {
  Offer({.places = {{"Garden", "g.vtx"}}, .bots = {{"Guide", "Garden"}}});
  const Member ada = Arrive(kAda, "Ada");
  const Id session = Reader(Ask(kBo, "13 00000071 0102 02 'bo' 01 00").at(0).substr(1)).u32();
  const auto open = [&](Address member, Id in, const std::string& place, const std::string& nickname) {
    Writer request = Writer().u8(1).u32(in).u16(++sequence).bytes(Hex("04 11000000")).text(place);
    const Bytes packet = request.text(nickname + '\0').bytes(Hex("00 00")).data();
    // True means refused: exactly one of the packets sent back is 09 with reason 15 and the
    // request itself.
    return std::ranges::count(AskWith(member, packet), Writer().u8(9).u8(15).bytes(packet).data()) == 1;
  };
  // Case, blanks around the name and whatever follows the 01 byte make no difference, and a name
  // of blanks alone is refused too. Adam only starts like Ada and is free.
  const struct {
    std::string place, nickname;
    bool refused;
  } cases[] = {
      {"w.vtx Plaza", "Ada", true},    {"g.vtx Garden", "Ada\1Dr.", true},
      {"g.vtx Garden", "Guide", true}, {"w.vtx Plaza", "ada", true},
      {"w.vtx Plaza", " ADA\t", true}, {"g.vtx Garden", "guide \1Dr.", true},
      {"w.vtx Plaza", " \t ", true},   {"g.vtx Garden", "Adam", false},
  };
  for (const auto& [place, nickname, refused] : cases) {
    EXPECT_EQ(open(kBo, session, place, nickname), refused) << place << ", " << nickname;
  }
  EXPECT_FALSE(open(kAda, ada.session, "g.vtx Garden", "Ada")) << "her own session, in a second place";

  // She holds her name for as long as her session lasts, silent or not.
  Pass(25'000);
  EXPECT_TRUE(open(kBo, session, "w.vtx Plaza", "Ada"));
  Pass(66'000);
  // Ada has now been silent for 25 + 66 = 91 seconds, so her session is gone and her name with it.
  EXPECT_FALSE(open(kBo, session, "w.vtx Plaza", "Ada"));
  EXPECT_FALSE(community->HasSessionAt(kAda));
}

TEST_F(ServerSessions, ANicknameIsKeptWithoutTheBlanksAroundIt) {
  for (const std::string& typed : {std::string(" Ada \1Dr. "), std::string("Ada\1Dr. ")}) {
    // Starts a new community each time, or the second Ada would find her name taken.
    Offer({});
    const Member ada = Arrive(kAda, typed);
    // The blank in front of the 01 byte goes, while the one that ends the title stays.
    EXPECT_EQ(community->FindAvatar(ada.avatar)->nickname, "Ada\1Dr. ") << typed;
  }

  // A nickname that did not fit the request comes with the attributes after it, and is held to the same rule.
  Arrive(kBo, "Bo");
  const auto late = [&](Address member, const std::string& nickname) {
    const Id session = Reader(Ask(member, "13 00000071 0102 02 'cy' 01 00").at(0).substr(1)).u32();
    Writer open =
        Writer().u8(1).u32(session).u16(++sequence).bytes(Hex("04 11000000 0b 'w.vtx Plaza' 00 00 00"));
    // The avatar's id follows one byte of type, four of session and two of sequence number, hence
    // offset 7.
    const Id avatar = Reader(AskWith(member, open.data()).at(0).substr(7)).u32();
    // The place was opened with an empty nickname. It follows here as attribute 3 of the avatar in
    // scene 2.
    Writer attributes = Writer().u8(23).u32(session).u16(++sequence).u8(29).u32(2).u32(avatar);
    const Bytes packet = attributes.u8(3).text(nickname + '\0').data();
    const Packets answer = AskWith(member, packet);
    return std::pair(answer.at(0) == Writer().u8(9).u8(15).bytes(packet).data(), avatar);
  };
  EXPECT_TRUE(late(kCy, " bo").first);
  EXPECT_TRUE(late({kBo.host, 0x2001}, "BO").first)
      << "from Bo's host, as on one machine or behind one router";
  const auto [refused, avatar] = late({kCy.host, 0x2000}, " Cy ");
  EXPECT_FALSE(refused);
  EXPECT_EQ(community->FindAvatar(avatar)->nickname, "Cy");
}

TEST_F(ServerSessions, AMemberWhoseClientRestartedComesBackUnderHerNameAtOnce) {
  // These eight bytes end a login and tell one installation from another. The first rival id below
  // differs in its last digit only.
  const Bytes installation = Hex("5a1f00c3 0b7e9d21");
  const auto login = [&](Address member, const Bytes& clientId, bool proxied = false) {
    const Writer request = Writer().bytes(Hex("13 00000071")).u16(++sequence).text("ada").u8(1).text("");
    community->Receive({member, kServer, proxied}, Writer(request).bytes(clientId).data(), now);
    return Reader(Received(member).at(0).substr(1)).u32();
  };
  const auto enter = [&](Address member, Id session, const std::string& nickname = "Ada") {
    Writer request = Writer().u8(1).u32(session).u16(++sequence).bytes(Hex("04 11000000 0b 'w.vtx Plaza'"));
    const Packets answer = AskWith(member, request.text(nickname + '\0').bytes(Hex("00 00")).data());
    // Zero means refused or unanswered. Ids start at 1, so it cannot be mistaken for an avatar.
    return !answer.empty() && answer[0].starts_with('\x02') ? Reader(answer[0].substr(7)).u32() : Id{0};
  };
  const Id first = enter(kAda, login(kAda, installation));
  ASSERT_NE(first, 0u);

  // Another installation, or one that cannot tell which it is, may not take her name: not from another host,
  // and not from hers, which a router or a shared machine gives many members, nor through the proxy.
  const struct {
    Address member;
    bool proxied;
  } others[] = {{kBo, false}, {{kAda.host, 0x2000}, false}, {{kServer.host, 0x3000}, true}};
  // Three senders with three kinds of id make nine attempts. Each is given a session, but none
  // gets the name.
  for (const auto& [member, proxied] : others) {
    for (const Bytes& other : {Hex("5a1f00c3 0b7e9d22"), Hex("00000000 00000000"), Bytes()}) {
      EXPECT_EQ(enter(member, login(member, other, proxied)), 0u) << member.port << ", " << other.size();
    }
  }
  EXPECT_NE(community->FindAvatar(first), nullptr);
  const Address back{kServer.host, 0x3001};

  // Her client was killed and started again before the server missed her, from wherever it is now.
  Pass(1'000);
  // The matching id is enough to take over from another address: the new avatar is let in and the
  // old one is removed.
  const Id second = enter(kCy, login(kCy, installation));
  EXPECT_NE(second, 0u);
  EXPECT_EQ(community->FindAvatar(first), nullptr);
  const Id third = enter(back, login(back, installation, true));
  EXPECT_NE(third, 0u);
  EXPECT_EQ(community->FindAvatar(second), nullptr);
  for (const Address left : {kAda, kCy}) EXPECT_FALSE(community->HasSessionAt(left)) << left.port;
  for (const Address held : {back, others[0].member, others[1].member, others[2].member}) {
    EXPECT_TRUE(community->HasSessionAt(held))
        << held.port << ": hers, or one that was only refused her name";
  }
}

TEST_F(ServerSessions, ScenesAreListedByNameOrByTitleAndUrl) {
  Offer({.places = {{"Garden", "g.vtx"}}});
  Arrive(kAda, "Ada");
  // Garden exists from the start and holds ids 1 and 2, which makes Ada's session 3 and Plaza 4.
  // Garden's address is completed to a full one, 33 characters (hex 21) with the title, while
  // Plaza's stays w.vtx.
  EXPECT_THAT(
      Ask(kAda, "16 00000003 0001 14"),
      Are({"E: 17 00000003 0001 14 00000002 02 00000001 00000000 21 'http://10.0.0.1:2000/g.vtx Garden'"
           "00000004 00000001 0b 'w.vtx Plaza'"}));
  EXPECT_THAT(
      Ask(kAda, "16 00000003 0002 24"),
      Are({"E: 17 00000003 0002 24 00000002 02 00000001 00000000 06 'Garden' 00000004 00000001 05 'Plaza'"}));
  EXPECT_THAT(Ask(kAda, "16 00000003 0003 25 00000004 03"),
              Are({"17 00000003 0003 25 00000004 03 05 'w.vtx'"}));
}

TEST_F(ServerSessions, ARedirectMovesGroupTextToTheSecondPort) {
  const Member ada = Arrive(kAda, "Ada");
  const Member bo = Arrive(kBo, "Bo");
  script.redirected = {kSceneAlive};
  EXPECT_THAT(Ask(kBo, "0c 00000006"), Are({"0a 00000006 0000 0c 0a000001 07d1"}));
  EXPECT_THAT(Ask(kBo, "0c 00000006", kSecondPort), IsEmpty());
  Say(ada, "hi");
  EXPECT_EQ(lastSender[bo.address], kSecondPort);
}

TEST_F(ServerSessions, HubMessagesCarryTheStampOfTheVersionQuery) {
  Offer({.versionNotice = "Old", .versionNoticeKind = HubKind::kWarning});
  // The stamp 5f000001 is copied from the query, and the W in front of the text marks a warning.
  EXPECT_THAT(Ask(kAda, "82 5f000001 11000000 00009d6c"), Are({"83 5f000001 'WOld' 00"}));
  Ask(kAda, kLogin);
  community->SendHubMessage(HubKind::kStandAlone, "Bye");
  // Sent unasked, yet it carries the stamp of the earlier query from this address.
  EXPECT_THAT(Received(kAda), Are({"E: 83 5f000001 'SBye' 00"}));
}

}  // namespace
}  // namespace korvo::test
