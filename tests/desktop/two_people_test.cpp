// Two people, each at a display of their own with the real program, meet on the real server. The test knows
// only what they do: it presses keys, looks at the screen, and reads the clipboard and the logs.

#include <gmock/gmock.h>

#include <csignal>

#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/desktop/desktop.h"
#include "tests/support/eventually.h"
#include "tests/support/net/server_program.h"

namespace korvo::test {
namespace {

using testing::HasSubstr;

// Places in the maximized window.
constexpr Desktop::Point kView{500, 100};
constexpr Desktop::Point kHistory{250, 700};
constexpr Desktop::Point kInput{250, 744};
constexpr Desktop::Point kMemberRows[] = {{548, 543}, {548, 564}};

constexpr char kWorldFile[] =
    "server %HOST%\nport %PORT%\nscene room.vtx\nsname Room\n3dscene room.wrl\n"
    "vrmlmyavatar http://%HOST%:%PORT%/ball.wrl\nuseversionserver 0\n";

// Walls ahead and to the right end a walk at the same place, however long its key is held.
constexpr char kRoom[] = R"(#VRML V2.0 utf8
Viewpoint { position 0 1.75 0 }
DEF Wall Appearance { material Material { diffuseColor 0.5 0.5 0.5 } }
Transform { translation 0 -0.5 0 children Shape { appearance USE Wall geometry Box { size 40 1 40 } } }
Transform { translation 0 2 -8 children Shape { appearance USE Wall geometry Box { size 40 4 1 } } }
Transform { translation 4 2 0 children Shape { appearance USE Wall geometry Box { size 1 4 40 } } }
)";

constexpr char kBall[] = R"(#VRML V2.0 utf8
Shape {
  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 1 1 } }
  geometry Sphere { radius 0.5 }
}
)";
constexpr std::uint32_t kBallColour = 0x00FFFF;

class Person {
 public:
  Person(std::string name, const std::vector<std::string>& arguments)
      : name_(std::move(name)), korvo_(Command(arguments), {Environment(), home_.path() + "output"}) {}

  const std::string& name() const { return name_; }
  const Desktop& desktop() const { return desktop_; }

  [[nodiscard]] bool GiveName() const {
    if (!desktop_.Activate("Nickname and Interests")) return false;
    desktop_.Press("ctrl+a");
    desktop_.Type(name_);
    desktop_.Press("Return");
    return true;
  }

  [[nodiscard]] bool Arrives() const {
    if (!desktop_.Activate("^Room - Korvo")) return false;
    desktop_.Maximize();
    // The log costs a slow machine less to ask, and has the line before the panes appear.
    const std::string welcome = "Welcome to the Public chat";
    return Eventually([&] { return Contains(Log(), welcome); }) && Reads(welcome);
  }

  void Say(const std::string& line) const {
    desktop_.Click(kInput);
    desktop_.Type(line);
    desktop_.Press("Return");
  }

  /** Whether the text comes to stand in the chat window, from where it is copied. */
  bool Reads(const std::string& text) const {
    return Eventually([&] {
      desktop_.Click(kHistory);
      desktop_.Press("ctrl+a");
      desktop_.Press("ctrl+c");
      return Contains(desktop_.Clipboard(), text);
    });
  }

  /** A macro names the member whose row is selected, and "everyone" for any other row. */
  bool FindsInMemberList(const Person& other) const {
    return Eventually([&] {
      for (const Desktop::Point row : kMemberRows) {
        const std::size_t logged = Log().size();
        desktop_.Click(row);
        Say("/g1");
        if (!Eventually([&] { return Contains(Log().substr(logged), name_ + " waves hello to "); })) break;
      }
      return Contains(Log(), name_ + " waves hello to " + other.name());
    });
  }

  /** Holds a key until the watcher sees the whole avatar between those two columns of the screen. */
  bool WalksTo(const std::string& key, const Person& watcher, int left, int right) const {
    desktop_.Hold(key);
    const bool seen = Eventually([&] {
      const std::optional<Desktop::Span> avatar = watcher.desktop().Locate(kBallColour);
      return avatar && avatar->left > left && avatar->right < right;
    });
    desktop_.Release(key);
    return seen;
  }

  std::string Log() const { return os::ReadFile(home_.path() + "chatLog/public/Public.htm").value_or(""); }
  std::string Output() const { return os::ReadFile(home_.path() + "output").value_or(""); }

  int Quit() {
    korvo_.Signal(SIGTERM);
    if (!Eventually([&] { return korvo_.Status().has_value(); })) {
      ADD_FAILURE() << "the program did not end at SIGTERM: " << Output();
      korvo_.Signal(SIGKILL);
    }
    return korvo_.Wait();
  }

 private:
  static std::vector<std::string> Command(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), os::ProgramDirectory() + "../bin/korvo");
    return arguments;
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> variables = desktop_.environment();
    variables.insert(variables.end(), {"KORVO_HOME=" + home_.path(), "SDL_AUDIODRIVER=dummy", "BROWSER=true",
                                       "http_proxy=", "LIBGL_ALWAYS_SOFTWARE=1"});
    return variables;
  }

  const std::string name_;
  os::TemporaryDirectory home_;
  Desktop desktop_;
  os::Process korvo_;
};

class TwoPeople : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ada.GiveName()) << ada.Output();
    ASSERT_TRUE(ada.Arrives()) << ada.Output();
    ASSERT_TRUE(bo.GiveName()) << bo.Output();
    ASSERT_TRUE(bo.Arrives()) << bo.Output();
  }

  void TearDown() override {
    for (Person* person : {&ada, &bo}) EXPECT_EQ(person->Quit(), 0) << person->Output();
  }

  std::string Publish() const {
    os::WriteFile(site.path() + "room.vtx", kWorldFile);
    os::WriteFile(site.path() + "room.wrl", kRoom);
    os::WriteFile(site.path() + "ball.wrl", kBall);
    return site.path();
  }

  os::TemporaryDirectory site;
  ServerProgram server{Publish()};
  Person ada{"Ada", {"--plugin", server.Url("/room.vtx")}};
  Person bo{"Bo", {server.Url("/room.vtx")}};
};

TEST_F(TwoPeople, FindEachOtherInTheMemberListAndChat) {
  EXPECT_TRUE(ada.Reads("Bo has joined the group")) << ada.desktop().Clipboard();
  ASSERT_TRUE(ada.FindsInMemberList(bo)) << ada.Log();
  ASSERT_TRUE(bo.FindsInMemberList(ada)) << bo.Log();

  ada.Say("Tea & cake at 4?");
  EXPECT_TRUE(bo.Reads("Ada : \nTea & cake at 4?\n")) << bo.desktop().Clipboard();
  bo.Say("With pleasure");
  EXPECT_TRUE(ada.Reads("Bo : \nWith pleasure\n")) << ada.desktop().Clipboard();
  EXPECT_THAT(bo.Log(), HasSubstr(">Tea &amp; cake at 4?</FONT>"));
  EXPECT_THAT(ada.Log(), HasSubstr(">With pleasure</FONT>"));

  EXPECT_EQ(bo.Quit(), 0);
  EXPECT_TRUE(ada.Reads("Bo has left the group")) << ada.desktop().Clipboard();
}

TEST_F(TwoPeople, OneWalksAndTheOtherSeesTheAvatarGo) {
  // Both arrive at one spot. At the far wall the avatar is some 80 pixels wide.
  ada.desktop().Click(kView);
  ASSERT_TRUE(ada.WalksTo("Up", bo, 450, 550)) << "straight ahead";
  EXPECT_TRUE(ada.WalksTo("d", bo, 690, 900)) << "along the wall to the right";
}

}  // namespace
}  // namespace korvo::test
