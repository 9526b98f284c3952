#include "tests/desktop/assistive_bus.h"

#include <unistd.h>

#include <csignal>

#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

constexpr char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";

// A session bus that starts no service itself: the launcher below is the only one, and ends with the test.
constexpr char kSessionConfig[] = R"(<busconfig>
  <type>session</type>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

AssistiveBus::AssistiveBus(const std::string& display) {
  if (!StartSession()) return;
  if (access(kLauncher, X_OK) != 0) {
    missing_ = std::string(kLauncher) + " (at-spi2-core)";
    return;
  }
  if (!StartLauncher(display)) missing_ = "a running " + std::string(kLauncher) + ": " + Output("launcher");
}

// The launcher ends the bus of assistive technology, and so its registry, only when it is asked to stop.
AssistiveBus::~AssistiveBus() {
  for (std::optional<os::Process>* process : {&launcher_, &session_}) {
    if (!*process) continue;
    (*process)->Signal(SIGTERM);
    (*process)->Wait();
  }
}

std::vector<std::string> AssistiveBus::environment() const {
  return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "QT_ACCESSIBILITY=1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

std::string AssistiveBus::Output(const std::string& name) const {
  return os::ReadFile(directory_.path() + name).value_or("");
}

// The address comes first, on a line of its own.
bool AssistiveBus::StartSession() {
  const std::string config = directory_.path() + "session.conf";
  os::WriteFile(config, Format(kSessionConfig, directory_.path().c_str()));
  session_.emplace(
      std::vector<std::string>{"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"},
      os::Process::Options{.outputFile = directory_.path() + "session"});
  std::string output;
  Eventually([&] {
    output = Output("session");
    return Contains(output, "\n") || session_->Status().has_value();
  });
  address_ = output.substr(0, output.find('\n'));
  if (!session_->started()) {
    missing_ = "dbus-daemon (dbus-daemon)";
  } else if (!address_.starts_with("unix:") || session_->Status()) {
    missing_ = "a running dbus-daemon: " + output;
  }
  return missing_.empty();
}

// Once the launcher has its name on the session bus, it tells where the other bus is. That bus listens in the
// runtime directory, which is ours, so that it meets no other.
bool AssistiveBus::StartLauncher(const std::string& display) {
  launcher_.emplace(
      std::vector<std::string>{kLauncher, "--launch-immediately"},
      os::Process::Options{.environment = {"DBUS_SESSION_BUS_ADDRESS=" + address_, "DISPLAY=" + display,
                                           "XDG_RUNTIME_DIR=" + directory_.path()},
                           .outputFile = directory_.path() + "launcher"});
  const std::string answer = directory_.path() + "answer";
  return Eventually([&] {
           if (launcher_->Status()) return true;
           os::Process ask(
               {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"},
               {.environment = {"DBUS_SESSION_BUS_ADDRESS=" + address_}, .outputFile = answer});
           return ask.Wait() == 0 && Contains(Output("answer"), "boolean true");
         }) &&
         !launcher_->Status();
}

}  // namespace korvo::test
