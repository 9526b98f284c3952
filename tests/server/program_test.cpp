/*
 * Runs the built server as a separate process and judges it from outside, by the text it writes,
 * its exit status and its response to signals. A run's output goes to a file in the test's own
 * temporary directory, which Output can read while the server is still working. One test covers
 * starts that succeed, the other mostly arguments and settings that must end the program with a
 * complaint.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program.h"
#include "platform/os/socket.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

class KorvoServer : public testing::Test {
 protected:
  os::Process Run(std::vector<std::string> arguments) {
    // Text left by the previous run would otherwise satisfy a wait for the new one.
    os::RemoveFile(output);
    arguments.insert(arguments.begin(), os::ProgramDirectory() + "../bin/korvo-server");
    return os::Process(arguments, {.outputFile = output});
  }
  std::string Output() const { return os::ReadFile(output).value_or(""); }

  // Declared before output, whose initial value is built from its path.
  os::TemporaryDirectory directory;
  std::string output = directory.path() + "output";
};

TEST_F(KorvoServer, TellsWhatItOffersAndItsPortAndStopsInOrder) {
  os::WriteFile(
      directory.path() + "server.ini",
      "[Server]\nunlistedPlaces = 0\n[Place Plaza]\n[Place Garden]\n[Group Lecture]\n[Bot Guide]\n");
  const std::string crowd = directory.path() + "crowd/";
  std::string bots;
  // Twelve bots are two more than the line names, so its list must end in dots after B10.
  for (int bot = 1; bot <= 12; ++bot) bots += "[Bot B" + std::to_string(bot) + "]\n";
  os::MakeDirectories(crowd);
  os::WriteFile(crowd + "server.ini", bots);
  const std::pair<std::string, std::string> cases[] = {
      {crowd, "read " + crowd +
                  "server.ini: no place, no group, 12 bots \\(B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, "
                  "\\.\\.\\.\\), no object; other places open when asked for"},
      {directory.path(), "read " + directory.path() +
                             "server.ini: 2 places \\(Plaza, Garden\\), 1 group \\(Lecture\\), 1 bot "
                             "\\(Guide\\), no object; other places are refused"},
      {os::DataDirectory() + "demo/help",
       "[^\n]+/demo/help/ has no server.ini: any place opens when asked for"},
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const auto& [root, offer] : cases) {
      // Port 0 leaves the choice of a free port to the system, so the number is matched only as a
      // pattern.
      os::Process server = Run({"--port", "0", "--root", root});
      // Waiting for the final newline as well keeps a half-written line from being compared.
      ASSERT_TRUE(Eventually([&] { return Contains(Output(), "listening on") && Output().ends_with('\n'); }));
      EXPECT_THAT(Output(), testing::MatchesRegex("korvo-server: " + offer +
                                                  "\nkorvo-server: listening on 127.0.0.1:[1-9][0-9]+\n"));
      server.Signal(signal);
      EXPECT_EQ(server.Wait(), 0);
    }
  }
}

TEST_F(KorvoServer, SaysInOneLineWhyItCannotRun) {
  // Stays bound until the test ends, so that its port is in use when the last case asks for it.
  os::Socket taken = os::Socket::Udp();
  taken.Bind({os::kLoopbackHost, 0});
  os::WriteFile(directory.path() + "server.ini", "[Palace A]");
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--fast"}, "unknown argument '--fast'"},
      {{"--port"}, "needs a value"},
      {{"--port", "65536"}, "not a port"},
      {{"--listen", "here"}, "not an IPv4 address"},
      {{"--root", output + "s"}, "not a directory"},
      {{"--root", directory.path()}, "server.ini: [Palace A]"},
      {{"--port", std::to_string(taken.LocalAddress().port)}, "address already in use"},
  };
  for (const auto& [arguments, complaint] : cases) {
    EXPECT_NE(Run(arguments).Wait(), 0);
    EXPECT_THAT(Output(), testing::HasSubstr(complaint));
    // The first newline is the last character, so there is exactly one line. Empty text would pass
    // here too, as both sides become the largest size_t, but the check above rules it out.
    EXPECT_EQ(Output().find('\n'), Output().size() - 1);
  }
  for (const char* option : {"--help", "--version"}) {
    EXPECT_EQ(Run({option}).Wait(), 0);
    EXPECT_THAT(Output(), testing::HasSubstr("korvo-server "));
  }
}

}  // namespace
}  // namespace korvo::test
