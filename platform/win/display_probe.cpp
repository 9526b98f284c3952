#include <cstdlib>
#include <string_view>

#include "platform/win/application.h"

#include <xcb/xcb.h>

namespace korvo {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool CanReachXServer() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

}  // namespace

std::optional<std::string> WindowSystem::FindDisplayProblem() {
  const std::string_view platform = Variable("QT_QPA_PLATFORM");
  if (!platform.empty() && platform != "xcb") return std::nullopt;
  const std::string display(Variable("DISPLAY"));
  if (display.empty()) return "no display: DISPLAY is not set";
  if (!CanReachXServer()) return "cannot open the display \"" + display + "\"";
  return std::nullopt;
}

}  // namespace korvo
