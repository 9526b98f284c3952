/*
 * Prepares the shared settings for a world file and completes them afterwards. Reader::Read sets
 * the default colours and, for a switch, the fresh world's values before the first line, so that
 * the file's own lines replace them. For a session about to open it calls SwapInLastPlace and then
 * ResolveAddresses after the last line. The functions keep no state of their own.
 */
#include "control/world_file/world_settings.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/string_table.h"
#include "control/app/url_resolver.h"
#include "control/app/user_colours.h"
#include "platform/win/drawing.h"

namespace korvo::worldFile {
namespace {

struct Setting {
  std::string_view key;
  std::string_view value;
};

constexpr Setting kFreshWorld[] = {
    {"[World Params]extprotuse", "0"},        {"[World Params]voicesupport", "1"},
    {"[World Params]voicelang", "0"},         {"[World Params]botvoiceenable", "0"},
    {"[World Params]botvoicetype", "0"},      {"[World Params]botvoicerate", "0"},
    {"[World Params]clientvoiceenable", "0"}, {"[World Params]message", ""},
};

struct PlaceKeys {
  std::string_view last;
  std::string_view live;
};

constexpr PlaceKeys kPlaceKeys[] = {
    {"[Server]lastserver", "[Server]server"},   {"[Server]lastport", "[Server]port"},
    {"[Server]lastscene", "[Server]scene"},     {"[Server]lastsname", "[Server]sname"},
    {"[Server]last3dscene", "[Server]3dscene"},
};

constexpr std::string_view kUseLastPlace = "[Server]uselastscene";
constexpr std::string_view kDefaultAvatar = "[MultiUser]avatarVrmlDefault";

void MakeSettingAbsolute(std::string_view key, const std::string& configUrl) {
  Settings().SetString(key, MakeAbsoluteUrl(configUrl, Settings().GetString(key), configUrl));
}

}  // namespace

void SetDefaultColors(bool write) {
  Settings().Store("[World Params]panelbackrgb", CKorvoSettings::SysColorToString(COLOR_WINDOW), write);
  Settings().Store("[World Params]paneltextrgb", CKorvoSettings::SysColorToString(COLOR_WINDOWTEXT), write);
  for (const ChatColorDefault& color : kChatColorDefaults) {
    // A string that cannot be loaded leaves the colour empty.
    Settings().Store(color.key, LoadResourceString(color.stringId).value_or(""), write);
  }
  // Drops the colours collected for other members, so that the file's lines start a new list.
  ClearUserColours();
}

void ResetWorldParams() {
  for (const Setting& setting : kFreshWorld) Settings().Store(setting.key, setting.value, true);
}

void SwapInLastPlace() {
  const bool wanted = Settings().GetInt(kUseLastPlace) != 0;
  for (const PlaceKeys& keys : kPlaceKeys) {
    std::string remembered;
    if (wanted) Settings().GetStringFromIni(keys.last, remembered, true);
    // Decided key by key: if only "[Server]lastscene" is remembered, the scene is replaced and the
    // file's server stays.
    if (!remembered.empty()) Settings().SetString(keys.live, remembered);
    Settings().Store(keys.last, "", true);
  }
  // The request holds for one reading; left set, it would still count in the next one, even if
  // that file does not ask.
  if (wanted) Settings().StoreInt(kUseLastPlace, 0, true);
}

void ResolveAddresses(const std::string& configUrl) {
  for (const std::string_view key : {"[Server]scene", "[Server]3dscene", "[Server]frameset"}) {
    MakeSettingAbsolute(key, configUrl);
  }
  const std::string avatar = Settings().GetString(kDefaultAvatar);
  // "../a.wrl" is resolved against the world file's address, while "avatars/a.wrl" is appended to
  // the install path, with no separator added.
  if (avatar.starts_with('/') || avatar.starts_with("../") || avatar.starts_with("http")) {
    MakeSettingAbsolute(kDefaultAvatar, configUrl);
  } else {
    Settings().SetString(kDefaultAvatar, TheApp().GetInstallPath() + avatar);
  }
}

}  // namespace korvo::worldFile
