#include <gmock/gmock.h>

#include <csignal>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program.h"
#include "platform/os/socket.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

class KorvoServer : public testing::Test {
 protected:
  os::Process Run(std::vector<std::string> arguments) {
    os::RemoveFile(output);
    arguments.insert(arguments.begin(), os::ProgramDirectory() + "../bin/korvo-server");
    return os::Process(arguments, {.outputFile = output});
  }
  std::string Output() const { return os::ReadFile(output).value_or(""); }

  os::TemporaryDirectory directory;
  std::string output = directory.path() + "output";
};

TEST_F(KorvoServer, TellsItsPortAndStopsInOrder) {
  for (const int signal : {SIGINT, SIGTERM}) {
    os::Process server = Run({"--port", "0", "--root", os::DataDirectory() + "demo"});
    ASSERT_TRUE(Eventually([&] { return Output().ends_with('\n'); }));
    EXPECT_THAT(Output(), testing::MatchesRegex("korvo-server: listening on 127.0.0.1:[1-9][0-9]+\n"));
    server.Signal(signal);
    EXPECT_EQ(server.Wait(), 0);
  }
}

TEST_F(KorvoServer, SaysInOneLineWhyItCannotRun) {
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
    EXPECT_EQ(Output().find('\n'), Output().size() - 1);
  }
  for (const char* option : {"--help", "--version"}) {
    EXPECT_EQ(Run({option}).Wait(), 0);
    EXPECT_THAT(Output(), testing::HasSubstr("korvo-server "));
  }
}

}  // namespace
}  // namespace korvo::test
