/*
 * Plays a scripted UDP server against one client session to check how a fetch link naming a file
 * in transfer/ becomes an offer with an id, and how the server then pulls the bytes by that id.
 * Text goes out through the client and is acknowledged, the id is cut out of the rewritten link,
 * and requests for byte ranges bring back chunks. An offer keeps the bytes it was made with and
 * runs out by the client's clock, so the order of offering, changing the file, fetching and
 * letting time pass decides each result.
 */
#include <unistd.h>

#include <functional>

#include "netlib/transport/ftsocket.h"
#include "platform/os/files.h"
#include "tests/netlib/transport/wire_fixture.h"

namespace korvo::test {
namespace {

class FileOffers : public InScene {
 protected:
  FileOffers() {
    os::MakeDirectories(home.path() + "transfer/");
    os::WriteFile(home.path() + "transfer/a.bin", contents);
    // Lies outside transfer/ but does exist, so a link to ../secret cannot fail merely for want of
    // a file.
    os::WriteFile(home.path() + "secret", "x");
    chnsessSetExtProtParam(0, home.path().c_str());
  }

  /** The text as it leaves the client. */
  std::string Sent(std::string_view text) {
    Say(text);
    const std::string envelope = server.TakeLast();
    // Without this acknowledgement the envelope would be resent and turn up in later takes.
    server.Answer(envelope, "0E SSSS");
    client.Pump();
    // Skips 13 bytes: 4 of the envelope (0D, sequence, flag) and 9 of the packet inside (type and
    // two 32-bit ids).
    return envelope.substr(13);
  }

  /** Offers the file, and returns the offer's id. */
  std::string Offer() { return Sent("FT/ftfetch?FIL=a.bin&").substr(16, 8); }

  // The two fixed numbers after 40 come back in each 41 reply. The id's 8 digits travel as 4
  // bytes.
  std::vector<std::string> Fetch(const std::string& id, int offset, int count) {
    server.Send(Format("40 00000001 00000002 %s %08X %08X", id.c_str(), offset, count));
    client.Pump();
    return server.Take(PKT_FILE_CHUNK);
  }

  const os::TemporaryDirectory home;
  // A 16-byte head ("U000003e8", NUL, "a.bin", NUL) comes before the 984 bytes of the file. The
  // first chunk of 512 therefore holds 496 of them, all 'a', and the second starts at the first
  // 'b'.
  const std::string contents = std::string(496, 'a') + std::string(488, 'b');  // in a block of 1,000 bytes
};

TEST_F(FileOffers, TheNameInAFetchLinkGivesWayToTheOffersId) {
  EXPECT_THAT(Sent("\1h/ftfetch?x=1&FIL=a.bin&y=2\1"),
              testing::MatchesRegex("\1h/ftfetch\\?x=1&FID=U[0-9a-f]{8}&CID=00000011&y=2\1"));
  // The closing \1 ends the file name just as & does.
  EXPECT_THAT(Sent("\1h/ftfetch.exe?FIL=a.bin\1"),
              testing::MatchesRegex("\1h/ftfetch.exe\\?FID=U[0-9a-f]{8}&CID=00000011\1"));
}

TEST_F(FileOffers, AnythingElseLeavesUnchanged) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs, at which a conversion from a plain literal would stop.
  for (const std::string& text :
       {"see /ftfetch?FIL=a.bin&"s, "\1/other?FIL=a.bin&"s, "\1/ftfetch?FIL=a.bin"s,
        "\1/ftfetch?FIL=missing&"s, "\1/ftfetch?FIL=../secret&"s, "\1/ftfetch?FIL=&"s,
        "\1/ftfetch?FIL=a.bin\0.txt&"s, "\0\1\1/ftfetch?FIL=a.bin&"s}) {
    EXPECT_EQ(Sent(text), text);
  }
  const std::string packet = Bytes("12 00000011 00000040 01 '/ftfetch?FIL=a.bin&'");
  EXPECT_TRUE(ftsocketOfferRewrite('U', home.path(), packet, {}));
  // From inside home, a bare "transfer/a.bin" would be found, so the refusal below can come only
  // from the empty directory.
  ASSERT_EQ(chdir(home.path().c_str()), 0);
  EXPECT_FALSE(ftsocketOfferRewrite('U', "", packet, {})) << "no directory, no offer";
  ASSERT_EQ(chdir("/"), 0);
}

TEST_F(FileOffers, TheServerPullsTheBlockInChunks) {
  const std::string id = Offer();
  const std::string head = "41 00000001 00000002" + id;
  // The block ends at 1000, short of the 1200 asked for, and an empty chunk at 0x3E8 marks that
  // end.
  EXPECT_THAT(Fetch(id, 0, 1200), ElementsAre(Is(head + "00000000 00000200 'U000003e8' 00 'a.bin' 00 '" +
                                                 std::string(496, 'a') + "'"),
                                              Is(head + "00000200 000001E8 '" + std::string(488, 'b') + "'"),
                                              Is(head + "000003E8 00000000")));
  // A chunk may run past the count: one byte is asked for at 998 and both remaining bytes come.
  // That already covers the range, so no empty chunk follows.
  EXPECT_THAT(Fetch(id, 998, 1), ElementsAre(Is(head + "000003E6 00000002 'bb'")));
}

TEST_F(FileOffers, AResendOffersTheFileAsItWasRead) {
  const std::string path = home.path() + "transfer/a.bin";
  // The new content has the old length, so only the bytes themselves can give a fresh read away.
  const std::function<void()> changes[] = {[&] { os::WriteFile(path, std::string(984, 'z')); },
                                           [&] { os::RemoveFile(path); }};
  for (const auto& change : changes) {
    Say("FT/ftfetch?FIL=a.bin&");
    server.TakeLast();
    change();
    // Nothing has acknowledged the text, so the client sends it again in this time.
    client.RunFor(10'000);
    const std::vector<std::string> copies = server.Take(PKT_RELIABLE);
    ASSERT_THAT(copies, testing::Not(IsEmpty()));
    const std::string& resent = copies.back();
    server.Answer(resent, "0E SSSS");
    client.Pump();
    ASSERT_THAT(resent.substr(13), testing::MatchesRegex("FT/ftfetch\\?FID=U[0-9a-f]{8}&CID=00000011&"));
    // 13 bytes of heads and the 16 characters before the id make 29.
    const std::string id = resent.substr(29, 8);
    EXPECT_THAT(Fetch(id, 998, 1), ElementsAre(Is("41 00000001 00000002" + id + "000003E6 00000002 'bb'")));
    // The next round needs the file to be there with its 'b' bytes.
    os::WriteFile(path, contents);
  }
}

TEST_F(FileOffers, AnOfferLastsTwoMinutesOrThreeOnceFetched) {
  const std::string fetched = Offer();
  const std::string neglected = Offer();
  // A reply's head is 21 bytes: the type and five 32-bit fields. An expired offer still gets that
  // head, but no data after it.
  const auto offered = [&](const std::string& id) { return Fetch(id, 0, 1).at(0).size() > 21; };
  client.RunFor(120'000);
  // This fetch, at 120 s, earns the offer its third minute. The neglected one is left alone here,
  // since asking for it would count as a fetch.
  EXPECT_TRUE(offered(fetched));
  client.RunFor(1000);
  EXPECT_FALSE(offered(neglected));
  client.RunFor(59'000);
  EXPECT_TRUE(offered(fetched));
  // Now 181 s after the offer but only 61 s after its first fetch: the three minutes run from the
  // offer.
  client.RunFor(1000);
  EXPECT_FALSE(offered(fetched));
}

}  // namespace
}  // namespace korvo::test
