/*
 * Starts and ends the application object around a test, with its files in a temporary directory.
 */
#include "tests/support/app/app_fixture.h"

namespace korvo::test {

// The members have already set the environment by now, and they restore it only after the
// destructor's body has ended the program.
FreshHome::FreshHome() { TheApp().InitInstance(); }

FreshHome::~FreshHome() {
  TheApp().SetLayoutWnd(nullptr);
  TheApp().ExitInstance();
}

std::string FreshHome::Read(const std::string& name) const {
  return os::ReadFile(path() + name).value_or("");
}

std::string FreshHome::Write(const std::string& name, const std::string& content) const {
  std::string file = path() + name;
  os::MakeDirectories(std::string(os::DirectoryOf(file)));
  EXPECT_TRUE(os::WriteFile(file, content)) << file;
  return file;
}

void FreshHome::Restart() const {
  TheApp().ExitInstance();
  TheApp().InitInstance();
  TheApp().InitApp();
}

void AppTest::RestartWithProfile(const std::string& text) const {
  // Must be written before the restart, which reads it.
  home.Write("mvpro.ini", text);
  home.Restart();
}

}  // namespace korvo::test
