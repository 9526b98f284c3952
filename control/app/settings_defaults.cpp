// How a store is filled from the default tables and the profile file.

#include "control/app/app.h"
#include "control/app/defaults/defaults.h"
#include "control/app/profile.h"
#include "control/app/settings.h"
#include "control/app/string_table.h"
#include "platform/win/drawing.h"

namespace korvo {
namespace {

// Reserved as a marker, so no built-in list may start at string id 0.
constexpr unsigned kFromProfile = 0;
constexpr std::string_view kUseDefaultLists = "[User]useDefault";
constexpr std::string_view kDumpDefaults = "[Dump]dumpdefaults";

struct DefaultList {
  std::string_view base;
  unsigned firstStringId;
};

constexpr DefaultList kDefaultLists[] = {
    {"[BodyLanguage]id", kStringFirstGestureId},
    {"[BodyLanguage]keywords", kStringFirstGestureKeywords},
    {"[ChatMacro]id", kStringFirstMacroId},
    {"[ChatMacro]text", kStringFirstMacroText},
};

}  // namespace

CKorvoSettings::CKorvoSettings(bool full) : app_(TheApp()) {
  // Declared first and so destroyed last: each Profile opened during construction, including those
  // inside LoadResourceList and Store, shares this copy, and the file is written at most once, at
  // the end.
  const ProfileBatch oneWrite;
  Profile profile(app_.GetProfileName());
  if (full) RegisterTechnicalPart(profile);
  for (const auto table : {UserDefaults(), WindowTexts(), DialogTexts(), MessageTexts()}) {
    for (const SettingDefault& setting : table) Register(profile, setting.key, setting.value);
  }

  // The built-in lists are installed once for each profile. From then on they are the user's to edit.
  Register(profile, kUseDefaultLists, "1");
  // A new profile has no entry, so the "1" above applies and the lists are installed. The "0"
  // stored below makes the next store read them from the profile instead.
  const bool installLists = GetInt(kUseDefaultLists) != 0;
  for (const DefaultList& list : kDefaultLists) {
    LoadResourceList(list.base, installLists ? list.firstStringId : kFromProfile);
  }
  Store(kUseDefaultLists, "0", /*write=*/true);

  Register(profile, kDumpDefaults, "");
  // Runs once the tables and lists are in memory, so that the dump includes them.
  if (!GetString(kDumpDefaults).empty()) SaveAll();
  Register(profile, "[Dump]showdefaults", "");
}

void CKorvoSettings::LoadDefault(std::string_view key, std::string_view fallback) {
  Register(Profile(app_.GetProfileName()), key, fallback);
}

void CKorvoSettings::LoadResourceList(std::string_view base, unsigned firstStringId) {
  Profile profile(app_.GetProfileName());
  RegisterList(profile, base, firstStringId);
  // Inside the constructor's batch this writes nothing yet; called on its own, it updates the
  // file.
  profile.Save();
}

void CKorvoSettings::LoadChatColors() { RegisterChatColors(Profile(app_.GetProfileName())); }

void CKorvoSettings::Register(const Profile& profile, std::string_view key, std::string_view fallback) {
  // An entry in the file wins, even an empty one. The fallback is unescaped as a file entry is, so
  // a backslash and "n" in a default table become a line feed. Keep this one expression: KeptForm
  // returns a view that can point into the temporary string.
  Assign(key, KeptForm(key, profile.Get(key).value_or(Profile::Unescaped(fallback))));
}

void CKorvoSettings::RegisterTechnicalPart(Profile& profile) {
  for (const auto table : {WorldDefaults(), PresentationDefaults()}) {
    for (const SettingDefault& setting : table) Register(profile, setting.key, setting.value);
  }
  Register(profile, "[World Params]panelbackrgb", SysColorToString(COLOR_WINDOW));
  Register(profile, "[World Params]paneltextrgb", SysColorToString(COLOR_WINDOWTEXT));
  Register(profile, "[User]localDirectory", GetInstallPath());
  RegisterChatColors(profile);
  RegisterList(profile, "[MultiUser]avatarVrmlList", kFromProfile);
  RegisterList(profile, "[MultiUser]avatarVicapeList", kFromProfile);
}

void CKorvoSettings::RegisterChatColors(const Profile& profile) {
  for (const ChatColorDefault& color : kChatColorDefaults) {
    // A missing string registers an empty text, which keeps the key present.
    Register(profile, color.key, LoadResourceString(color.stringId).value_or(""));
  }
}

void CKorvoSettings::RegisterList(Profile& profile, std::string_view base, unsigned firstStringId) {
  if (firstStringId == kFromProfile) {
    // The list ends at the first entry that is missing or empty. The empty fallback is not used,
    // as HasText has just found the entry.
    for (int number = 1; profile.HasText(ListKey(base, number)); ++number)
      Register(profile, ListKey(base, number), "");
    return;
  }
  // String ids run on with the item numbers: from a first id of 100, item 3 is string 102. The
  // first id without a string ends the list. The entries reach the file only when the caller
  // saves.
  for (int number = 1; const auto text = LoadResourceString(firstStringId + number - 1); ++number) {
    Assign(ListKey(base, number), text);
    profile.Set(ListKey(base, number), *text);
  }
}

}  // namespace korvo
