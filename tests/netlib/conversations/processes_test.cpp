/*
 * Lets two scripted members in processes of their own meet on a real server program, over several
 * pairs of transports, and compares what they printed. Each script waits for lines that the other
 * member causes, and this forces a single order of events on two independent processes.
 */
#include <gmock/gmock.h>

#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"
#include "tests/support/net/server_program.h"

namespace korvo::test {
namespace {

using Transports = std::pair<std::string, std::string>;

class SeparateProcesses : public testing::TestWithParam<Transports> {
 protected:
  // The steps alternate between a verb and its argument, and the program, name, transport and port
  // go in front of them. The output file bears the member's name, so two members of one test must
  // not share a name.
  os::Process Start(const std::string& name, const std::string& transport, std::vector<std::string> steps) {
    steps.insert(steps.begin(), {os::ProgramDirectory() + "scripted-member", name, transport,
                                 std::to_string(server.port())});
    return os::Process(steps, {.outputFile = directory.path() + name});
  }

  // Empty as long as there is no file, so it can be polled from the moment the process starts.
  std::string Transcript(const std::string& name) const {
    return os::ReadFile(directory.path() + name).value_or("");
  }

  os::TemporaryDirectory directory;
  ServerProgram server;
};

TEST_P(SeparateProcesses, MeetMoveTalkWhisperAndLeave) {
  // Bo goes to -2 only after seeing Ada at 1.50, and she goes on to 2.5 only after seeing him
  // there. Otherwise her second position could replace the first before he had seen it.
  os::Process ada =
      Start("Ada", GetParam().first,
            {"await", "Bo listens", "say", "hello", "await", "Ada says hello", "move", "1.5",  //
             "await", "Bo is at -2.00", "move", "2.5", "await", "Bo says bye"});
  // Her first line is "entered", so once there is any output she is in the scene and Bo is sure to
  // be the newcomer.
  ASSERT_TRUE(Eventually([&] { return !Transcript("Ada").empty(); }));
  os::Process bo = Start("Bo", GetParam().second,
                         {"await", "Ada says hello", "await", "Ada is at 1.50", "move", "-2",         //
                          "await", "Ada is at 2.50", "whisper", "psst", "await", "Bo whispers psst",  //
                          "say", "bye", "await", "Ada is gone"});

  EXPECT_EQ(ada.Wait(), 0);
  EXPECT_EQ(bo.Wait(), 0);
  EXPECT_THAT(Transcript("Ada"),
              testing::StartsWith("entered\nBo is here\nBo listens\nAda says hello\n"
                                  "Bo is at -2.00\nBo whispers psst\nBo says bye\nleaving\n"));
  EXPECT_EQ(Transcript("Bo"),
            "Ada is here\nentered\nAda listens\nAda says hello\nAda is at 1.50\nAda is at 2.50\n"
            "Bo whispers psst\nBo says bye\nAda is gone\nleaving\n");
}

INSTANTIATE_TEST_SUITE_P(Conversation, SeparateProcesses,
                         testing::Values(Transports{"udp", "udp"}, Transports{"tcp", "udp"},
                                         Transports{"udp", "proxy"}, Transports{"proxy", "tcp"}),
                         [](const auto& test) { return test.param.first + '_' + test.param.second; });

}  // namespace
}  // namespace korvo::test
