// A screen reader's view of the lists: the real program, on the real server, is read through the bus of
// assistive technology by a script that uses the library screen readers use, and that clicks and presses keys
// where that library says the rows are.

#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>

#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/desktop/assistive_bus.h"
#include "tests/desktop/desktop.h"
#include "tests/support/eventually.h"
#include "tests/support/net/server_program.h"

namespace korvo::test {
namespace {

// Debian's, for which its accessibility library is built.
constexpr char kPython[] = "/usr/bin/python3";

constexpr char kWorldFile[] =
    "server %HOST%\nport %PORT%\nscene room.vtx\nsname Room\n3dscene room.wrl\nlisttabflag 111111111\n"
    "useversionserver 0\n";
constexpr char kRoom[] = "#VRML V2.0 utf8\nViewpoint { position 0 1.75 0 }\n";
constexpr char kServerFile[] =
    "[Place Room]\nurl = room.vtx\n\n[Group Readers]\nplace = Room\ndescription = 0\n\n"
    "[Bot Guide]\nplace = Room\n";

class ScreenReader : public testing::Test {
 protected:
  void SetUp() override {
    // The package list brings every piece, so a missing one is a fault of the set-up, not a pass.
    ASSERT_TRUE(bus.missing().empty()) << "the accessibility bus needs " << bus.missing();
    ASSERT_EQ(access(kPython, X_OK), 0) << "not installed: " << kPython << " (python3-pyatspi)";
    os::WriteFile(site.path() + "room.vtx", kWorldFile);
    os::WriteFile(site.path() + "room.wrl", kRoom);
    os::WriteFile(site.path() + "server.ini", kServerFile);
    server.emplace(site.path());
    korvo.emplace(std::vector<std::string>{os::ProgramDirectory() + "../bin/korvo", server->Url("/room.vtx")},
                  os::Process::Options{Environment(), home.path() + "output"});
    ASSERT_TRUE(desktop.Activate("Nickname and Interests")) << Output();
    desktop.Press("ctrl+a");
    desktop.Type("Ada");
    desktop.Press("Return");
    ASSERT_TRUE(desktop.Activate("^Room - Korvo")) << Output();
    desktop.Maximize();
  }

  void TearDown() override {
    if (!korvo) return;
    korvo->Signal(SIGTERM);
    if (!Eventually([&] { return korvo->Status().has_value(); })) {
      ADD_FAILURE() << "the program did not end at SIGTERM: " << Output();
      korvo->Signal(SIGKILL);
    }
    EXPECT_EQ(korvo->Wait(), 0) << Output();
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> variables = desktop.environment();
    const std::vector<std::string> bus_variables = bus.environment();
    variables.insert(variables.end(), bus_variables.begin(), bus_variables.end());
    variables.insert(variables.end(), {"KORVO_HOME=" + home.path(), "SDL_AUDIODRIVER=dummy", "BROWSER=true",
                                       "http_proxy=", "LIBGL_ALWAYS_SOFTWARE=1"});
    return variables;
  }

  std::string Output() const { return os::ReadFile(home.path() + "output").value_or(""); }

  Desktop desktop;
  AssistiveBus bus{desktop.display()};
  os::TemporaryDirectory site;
  os::TemporaryDirectory home;
  std::optional<ServerProgram> server;
  std::optional<os::Process> korvo;
};

TEST_F(ScreenReader, ReadsTheListsAsTablesAndHearsTheSelectionMove) {
  const std::string report = home.path() + "screen reader";
  os::Process reader({kPython, KORVO_DESKTOP_SCRIPTS "screen_reader.py"}, {Environment(), report});
  // The script gives up on its own well before this.
  const bool ended = Eventually([&] { return reader.Status().has_value(); });
  const std::string heard = os::ReadFile(report).value_or("");
  ASSERT_TRUE(ended) << "the screen reader script did not end: " << heard << Output();
  EXPECT_EQ(reader.Wait(), 0) << heard << Output();
}

}  // namespace
}  // namespace korvo::test
