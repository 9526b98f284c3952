/*
 * Runs the built program as a process of its own and judges it from outside, by its exit status,
 * its output and the files in its home. Start launches it without a real screen and sends its
 * output to a file. Visit builds on that: it waits until the trace names the world, sends a signal
 * and expects an orderly end. Progress is visible only through trace.log, so the world file or the
 * profile has to turn tracing on.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/os/process.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/eventually.h"
#include "tests/support/http_server.h"

namespace korvo::test {
namespace {

using namespace testing;

class Program : public Test {
 protected:
  os::Process Start(std::vector<std::string> arguments, const std::string& program = BuiltProgram(),
                    const std::vector<std::string>& environment = {"QT_QPA_PLATFORM=offscreen"}) const {
    arguments.insert(arguments.begin(), program);
    // Later starts use the same file, so Output() has to be read before the next one.
    return os::Process(arguments, {environment, scratch.path() + "output"});
  }

  static std::string BuiltProgram() { return KORVO_BUILD_DIRECTORY "/bin/korvo"; }
  std::string Output() const { return os::ReadFile(scratch.path() + "output").value_or(""); }

  // Another process writes the log, so it is read again and again until the text appears or the
  // time is up.
  bool Traces(const std::string& text) const {
    return Eventually([&] { return korvo::Contains(home.Read("trace.log"), text); });
  }

  /** Runs the program until it has built its parts, and stops it. */
  void Visit(std::vector<std::string> arguments, int signal = SIGTERM,
             const std::string& program = BuiltProgram()) {
    // The log of an earlier visit already holds the awaited line and would end the wait before the
    // new process is ready.
    os::RemoveFile(home.path() + "trace.log");
    os::Process korvo = Start(std::move(arguments), program);
    ASSERT_TRUE(Traces("sname, Plaza")) << Output();
    korvo.Signal(signal);
    EXPECT_EQ(korvo.Wait(), 0) << Output();
    // The exit status alone would not show how far the shutdown came; the last line of the log
    // does.
    EXPECT_THAT(home.Read("trace.log"),
                AllOf(HasSubstr("ShutDown()"), EndsWith("CKorvoApp::ExitInstance()\n")));
  }

  FreshHome home;
  os::TemporaryDirectory scratch;
  HttpServer web;
  const std::string world = web.Serve("/a.vtx", "[Trace]enable 1\nsname Plaza\n");
};

TEST_F(Program, RefusesWrongArgumentsInOneLine) {
  const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {{}, "no world"},
      {{"--fast", "a.vtx"}, "--fast"},
      {{"http://host/a.vtx", "b.vtx"}, "more than one"},
      {{"missing.vtx"}, "missing.vtx"},
      {{scratch.path()}, "cannot read"},
  };
  // Without a terminal, a refusal is also shown in a box, where a screen is.
  for (const auto& c : cases) {
    // With both variables empty there is no screen for a box, which would otherwise stay open and
    // keep Wait from returning.
    EXPECT_EQ(Start(c.arguments, BuiltProgram(), {"QT_QPA_PLATFORM=", "DISPLAY="}).Wait(), 2);
    EXPECT_THAT(SplitLines(Output()), ElementsAre(HasSubstr(c.problem)));
  }
  EXPECT_EQ(Start({"--help"}).Wait(), 0);
  EXPECT_THAT(Output(), HasSubstr("--plugin"));
  EXPECT_EQ(Start({"--version"}).Wait(), 0);
  EXPECT_THAT(Output(), HasSubstr(os::ProgramVersion()));
}

TEST_F(Program, StartsInAnEmptyHomeAndStopsInOrderOnASignal) {
  Visit({world}, SIGINT);
  EXPECT_THAT(home.Read("registry.ini"), HasSubstr("application/x-mvpro"));
  EXPECT_THAT(home.Read("mvpro.ini"), HasSubstr("useDefault"));
  Visit({"--plugin", world}, SIGTERM);
  // A file on the disk this time, in a folder with a space in its name.
  Visit({home.Write("my worlds/a.vtx", "[Trace]enable 1\nsname Plaza\n")});
}

TEST_F(Program, RunsWithADamagedAndReadOnlyProfile) {
  // The length is given because the text has a zero byte in its middle, where a string made from
  // the bare literal would end.
  const std::string damaged("\xff\xfe[User\n=\0=\n[", 13);
  chmod(home.Write("mvpro.ini", damaged).c_str(), S_IRUSR);
  Visit({world});
  // The program runs on what it can make of the profile and must leave the user's file as it found
  // it.
  EXPECT_EQ(home.Read("mvpro.ini"), damaged);
}

TEST_F(Program, TheNextStartClearsAwayWhatAKilledOneLeft) {
  const os::TemporaryDirectory temporary;
  const ScopedVariable variable("TMPDIR", temporary.path());
  // Resembles a program's temporary folder by name but belongs to none, so the clearing has to
  // spare it.
  os::MakeDirectories(temporary.path() + "korvo-master");
  const auto folders = [&] { return os::ListDirectory(temporary.path()).size(); };
  {
    const os::Process living = Start({world});
    ASSERT_TRUE(Traces("sname, Plaza")) << Output();
    Visit({world});
    // The two are korvo-master and the folder of the living program; the visitor has removed its
    // own.
    EXPECT_EQ(folders(), 2U) << "a running program's folder must stay";
  }
  // The first program has ended with the block, without a signal to stop in order, so its folder
  // is still there for the next start to find.
  EXPECT_EQ(folders(), 2U);
  Visit({world});
  EXPECT_THAT(os::ListDirectory(temporary.path()), ElementsAre(Field(&os::FileInfo::name, "korvo-master")));
}

TEST_F(Program, StopsWhileItsWorldIsStillArriving) {
  web.Hold("/a.vtx");
  // Visit would not do here, since it waits for a world that never arrives.
  os::Process korvo = Start({world});
  ASSERT_TRUE(web.WaitForRequest("/a.vtx"));
  korvo.Signal(SIGTERM);
  EXPECT_EQ(korvo.Wait(), 0) << Output();
}

TEST_F(Program, StopsWhileADialogIsOpen) {
  // The world is missing and cannot turn tracing on, so the profile does.
  home.Write("mvpro.ini", "[Trace]\nenable=1\n");
  os::Process korvo = Start({"--plugin", web.Url("/missing.vtx")});
  ASSERT_TRUE(Traces("ReadParams()"));
  korvo.Signal(SIGTERM);
  EXPECT_EQ(korvo.Wait(), 0) << Output();
}

TEST_F(Program, AnInstalledCopyRunsAndClaimsWorldFiles) {
  const std::string prefix = scratch.path() + "prefix";
  // Start serves for any program: here it runs CMake's install step, with the output in the same
  // file.
  ASSERT_EQ(Start({"--install", KORVO_BUILD_DIRECTORY, "--prefix", prefix}, KORVO_CMAKE).Wait(), 0)
      << Output();
  EXPECT_THAT(os::ReadFile(prefix + "/share/applications/korvo.desktop"),
              Optional(HasSubstr("application/x-mvpro")));
  EXPECT_THAT(os::ReadFile(prefix + "/share/mime/packages/korvo.xml"), Optional(HasSubstr("*.vtx")));
  Visit({world}, SIGTERM, prefix + "/bin/korvo");
  // The sound has to come from the installed copy, so its data is found under the new prefix too.
  EXPECT_TRUE(os::FileExists(home.path() + "sound/error.wav"));
}

}  // namespace
}  // namespace korvo::test
