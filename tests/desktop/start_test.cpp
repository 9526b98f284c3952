// The program as a desktop starts it: by opening a world file, with no terminal to read what it says.

#include <gmock/gmock.h>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program.h"
#include "tests/desktop/desktop.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

TEST(FromTheDesktop, AWorldThatCannotBeReadIsNamedInABoxAndTheProgramEndsAsOnATerminal) {
  const Desktop desktop;
  const os::TemporaryDirectory home;
  std::vector<std::string> environment = desktop.environment();
  environment.push_back("KORVO_HOME=" + home.path());
  const std::string missing = home.path() + "missing.vtx";
  const std::string output = home.path() + "output";

  // Like a desktop's launcher, setsid leaves the program without a terminal.
  os::Process korvo({"setsid", "--wait", os::ProgramDirectory() + "../bin/korvo", missing},
                    {environment, output});
  ASSERT_TRUE(desktop.Activate("^veltrex Mirovan: Error$")) << os::ReadFile(output).value_or("");
  EXPECT_FALSE(korvo.Status()) << "the box waits for the user";
  desktop.Press("Return");
  ASSERT_TRUE(Eventually([&] { return korvo.Status().has_value(); })) << "the box did not close at Return";
  EXPECT_EQ(korvo.Wait(), 2);
  EXPECT_EQ(os::ReadFile(output), "korvo: cannot read the world file " + missing + "\n");
}

}  // namespace
}  // namespace korvo::test
