#include <gmock/gmock.h>

#include <csignal>

#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"
#include "tests/support/net/server_program.h"

namespace korvo::test {
namespace {

// The example bot that the install ships, against the real server and a member in a process of its own.
TEST(ExampleBot, GreetsAnswersWalksAndSaysGoodByeAtSigterm) {
  os::TemporaryDirectory directory;
  ServerProgram server(os::DataDirectory() + "demo");
  ASSERT_NE(server.port(), 0);
  const std::string port = std::to_string(server.port());
  const auto transcript = [&](const std::string& name) {
    return os::ReadFile(directory.path() + name).value_or("");
  };

  // What Ada says before the bot comes is replayed to it as the group's history, and is not answered.
  os::Process ada({os::ProgramDirectory() + "scripted-member", "Ada", "udp", port,  //
                   "say", "Greeter, are you there?", "await", "Greeter says Hello, Ada!", "say",
                   "Greeter, how are you?", "await", "Greeter says Ada, you said:, how are you?", "await",
                   "Greeter is at 2.00", "await", "Greeter is gone"},
                  {.outputFile = directory.path() + "Ada"});
  ASSERT_TRUE(Eventually([&] { return Contains(transcript("Ada"), "Ada says Greeter, are you there?"); }))
      << transcript("Ada");
  os::Process bot(
      {os::ProgramDirectory() + "../examples/greeter", "127.0.0.1", port, "Greeter"},
      {.environment = {"KORVO_VERSION_SERVER=127.0.0.1:9"}, .outputFile = directory.path() + "Greeter"});
  ASSERT_TRUE(Eventually([&] { return Contains(transcript("Ada"), "Greeter is at 2.00"); }))
      << transcript("Ada") << transcript("Greeter");
  EXPECT_THAT(transcript("Ada"), testing::Not(testing::HasSubstr("are you there?\nGreeter says")));
  EXPECT_THAT(transcript("Greeter"), testing::Not(testing::HasSubstr("you said:, are you there?")));
  EXPECT_THAT(transcript("Ada"), testing::Not(testing::HasSubstr("Greeter says Good-bye!")));

  bot.Signal(SIGTERM);
  ASSERT_TRUE(Eventually([&] { return ada.Status().has_value(); })) << transcript("Ada");
  EXPECT_EQ(ada.Status(), 0) << transcript("Ada");
  EXPECT_THAT(transcript("Ada"), testing::HasSubstr("Greeter says Good-bye!\nGreeter is gone\n"));
  ASSERT_TRUE(Eventually([&] { return bot.Status().has_value(); }));
  EXPECT_EQ(bot.Status(), 0) << transcript("Greeter");
  EXPECT_THAT(transcript("Greeter"), testing::EndsWith("said: Good-bye!\nleft\n"));
}

// A host that cannot be found ends the bot at once, with the reason, and not as a success.
TEST(ExampleBot, SaysWhyItCannotLogInAndEndsWithStatusOne) {
  os::TemporaryDirectory directory;
  os::Process bot(
      {os::ProgramDirectory() + "../examples/greeter", "nowhere.invalid", "2000"},
      {.environment = {"KORVO_VERSION_SERVER=127.0.0.1:9"}, .outputFile = directory.path() + "out"});
  const bool ended = Eventually([&] { return bot.Status().has_value(); });
  if (!ended) bot.Signal(SIGTERM);
  const std::string output = os::ReadFile(directory.path() + "out").value_or("");
  ASSERT_TRUE(ended) << "still running, after printing: " << output;
  EXPECT_EQ(bot.Status(), 1);
  EXPECT_EQ(output, "cannot log in to nowhere.invalid:2000: no such host (-108)\n");
}

}  // namespace
}  // namespace korvo::test
