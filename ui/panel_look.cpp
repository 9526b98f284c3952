/*
 * Reads from the settings whether the world wants the plain look, and in which colours.
 */
#include "ui/panel_look.h"

#include "control/app/settings.h"
#include "platform/win/drawing.h"

namespace korvo {
namespace {

COLORREF PanelColour(std::string_view key, SysColor fallback) {
  // The system colour is stored as text first, so later calls find it and both cases are read by
  // `GetColor`.
  if (Settings().GetString(key).empty())
    Settings().SetString(key, CKorvoSettings::SysColorToString(fallback));
  return Settings().GetColor(key);
}

}  // namespace

bool IsPlainLook() { return Settings().GetInt("[User]noDefLayout") != 0; }

COLORREF PanelBackColour() { return PanelColour("[World Params]panelbackrgb", COLOR_WINDOW); }
COLORREF PanelTextColour() { return PanelColour("[World Params]paneltextrgb", COLOR_WINDOWTEXT); }

}  // namespace korvo
