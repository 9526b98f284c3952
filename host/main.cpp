#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "control/app/app.h"
#include "control/app/defaults/defaults.h"
#include "control/class_factory.h"
#include "host/command_line.h"
#include "host/page.h"
#include "platform/os/program.h"
#include "platform/win/application.h"
#include "platform/win/dialog.h"

namespace korvo::host {
namespace {

constexpr int kWrongUsage = 2;

int Fail(const std::string& problem, int status = EXIT_FAILURE) {
  std::fprintf(stderr, "korvo: %s\n", problem.c_str());
  return status;
}

/** A refused start reads no settings, so its box has the built-in title of the other error boxes. */
std::string BuiltInErrorTitle() {
  for (const SettingDefault& text : DialogTexts()) {
    if (text.key == "[DialogTitles]error") return std::string(text.value);
  }
  return GetStockTexts().title;
}

/** Started from the desktop, with nobody to read standard error, the program says it in a box as well. */
int Refuse(const std::string& problem) {
  Fail(problem);
  if (!os::HasTerminal() && !WindowSystem::FindDisplayProblem()) {
    const WindowSystem windows("korvo");
    GetStockTexts().title = BuiltInErrorTitle();
    AfxMessageBox(problem);
  }
  return kWrongUsage;
}

int Browse(const CommandLine& command) {
  if (const auto problem = WindowSystem::FindDisplayProblem()) return Fail(*problem);
  WindowSystem windows("korvo");
  windows.QuitOnSignals();
  TheApp().InitInstance();
  Page page(command.plugIn ? Page::Kind::kPlugIn : Page::Kind::kDirect);
  PumpMessages();  // the window is up before a first start's work on the disk
  // The page makes its control itself, so it runs even where the registry cannot be written.
  if (!CKorvoCtrlFactory::IsRegistered()) DllRegisterServer(DescribeModule());
  page.Run(command.world);
  TheApp().ExitInstance();
  return EXIT_SUCCESS;
}

int Run(const CommandLine& command) {
  switch (command.action) {
    case CommandLine::Action::kHelp: std::fwrite(kUsage.data(), 1, kUsage.size(), stdout); break;
    case CommandLine::Action::kVersion: std::printf("korvo %s\n", os::ProgramVersion()); break;
    case CommandLine::Action::kRefuse: return Refuse(command.problem);
    case CommandLine::Action::kRun: return Browse(command);
  }
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace korvo::host

int main(int argc, char** argv) {
  try {
    return korvo::host::Run(korvo::host::ParseCommandLine({argv + 1, argv + argc}));
  } catch (const std::exception& failure) {
    return korvo::host::Fail(failure.what());
  }
}
