/*
 * Checks that a file which one member offers in a chat line can be downloaded over HTTP from the
 * network's own address, and that the offer runs out. Offer makes Ada say a link and returns it as
 * Bo received it; Fetch then plays the browser with that link. Both helpers run the network while
 * they wait, so the tests need no threads.
 */
#include <gmock/gmock.h>

#include <random>

#include "platform/os/files.h"
#include "platform/os/socket.h"
#include "platform/os/strings.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {
namespace {

using testing::StartsWith;

class AnOfferedFile : public testing::TestWithParam<Transport> {
 protected:
  AnOfferedFile() {
    csSetExtProtParam(0, directory.path().c_str());
    os::MakeDirectories(directory.path() + "transfer/");
    ada.emplace(network, "Ada", MemberOptions{.transport = GetParam()});
    EXPECT_TRUE(bo.Enter() && ada->Enter());
  }
  // The setting takes no session and would outlast the fixture, so it is withdrawn before the
  // directory it names goes away.
  ~AnOfferedFile() override { csSetExtProtParam(0, nullptr); }

  /** The link as it reaches the other member. */
  std::string Offer(const std::string& name) {
    ada->Say("FT/ftfetch?FIL=" + name + "&x=1");
    EXPECT_TRUE(network.RunUntil([&] { return !bo.Heard().empty(); }));
    // The line is "FT" followed by the link, so cutting two characters leaves a path that starts
    // with its slash. Only Bo's first line is looked at, which allows one offer per test.
    return bo.Heard().at(0).substr(2);
  }

  std::string Fetch(const std::string& link) {
    const std::string request = "GET " + link + " HTTP/1.0\r\n\r\n";
    os::Socket browser = os::Socket::Tcp();
    browser.Connect(network.address());
    EXPECT_TRUE(network.RunUntil([&] { return browser.IsWritable(); }));
    browser.Send({reinterpret_cast<const uint8_t*>(request.data()), request.size()});
    std::string page;
    EXPECT_TRUE(network.RunUntil([&] {
      uint8_t buffer[1 << 16];
      const os::Transfer got = browser.Receive(buffer);
      page.append(buffer, buffer + got.bytes);
      // A receive that succeeds with no bytes means that the other end has closed the connection,
      // and that is the end of the page.
      return got.ok() && got.bytes == 0;
    }));
    return page;
  }

  os::TemporaryDirectory directory;
  TestNetwork network;
  TestMember bo{network, "Bo"};
  // Optional so that she can be made in the constructor's body, after the directory has been set.
  std::optional<TestMember> ada;
};

TEST_P(AnOfferedFile, IsFetchedIntactUntilItExpires) {
  // More than the 65,536 bytes that one receive in Fetch can take, so the page has to be put
  // together from several.
  std::string content(70'001, '\0');
  std::generate(content.begin(), content.end(), std::minstd_rand());
  os::WriteFile(directory.path() + "transfer/photo.raw", content);

  const std::string link = Offer("photo.raw");
  // The file name has given way to an identifier and Ada's id, while "x=1" is passed on. The dot
  // stands for the question mark, which is an operator in a regular expression.
  EXPECT_THAT(link, testing::MatchesRegex(Format("/ftfetch.FID=[UTH][0-9a-f]{8}&CID=%08x&x=1", ada->id())));
  const std::string page = Fetch(link);
  EXPECT_THAT(page.substr(0, 20), StartsWith("HTTP/1.0 200 "));
  EXPECT_TRUE(page.ends_with("filename=\"photo.raw\"\r\n\r\n" + content));

  network.RunFor(181'000);
  EXPECT_THAT(Fetch(link).substr(0, 20), StartsWith("HTTP/1.0 404 "));
  EXPECT_THAT(bo.Others(), testing::ElementsAre("Ada")) << "it is the offer that has gone, not its member";
}

TEST_P(AnOfferedFile, NeverComesFromOutsideTheTransferDirectory) {
  os::WriteFile(directory.path() + "diary", "private");
  // A name that leads out of the directory is passed on just as it was typed, with no identifier
  // to fetch it by.
  EXPECT_EQ(Offer("../diary"), "/ftfetch?FIL=../diary&x=1");
}

INSTANTIATE_TEST_SUITE_P(Conversation, AnOfferedFile,
                         testing::Values(Transport::kUdp, Transport::kDirectTcp, Transport::kTunnel));

}  // namespace
}  // namespace korvo::test
