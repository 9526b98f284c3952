// Switching the interface language while the control runs.

#include "control/app/app.h"
#include "control/app/language_dialog.h"
#include "control/app/languages.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "platform/os/files.h"

namespace korvo {
namespace {

constexpr std::string_view kNickname = "[Public Info]userName";
constexpr std::string_view kDefaultNickname = "[Public Info]defUserName";

constexpr std::string_view kPersonalKeys[] = {
    kNickname,          "[Public Info]firstName", "[Public Info]lastName", "[Public Info]interests",
    "[Public Info]url",
};

/** The user's other choices, which the new store would otherwise save with their defaults. */
constexpr std::string_view kUserKeys[] = {
    "[Firewall]firewallOption",
    "[Firewall]minPort",
    "[Firewall]maxPort",
    "[Firewall]proxyType",
    "[Firewall]proxyServer",
    "[Firewall]proxyPort",
    "[Firewall]proxyCsServer",
    "[Firewall]proxyCsPort",
    "[Voice]language",
    "[Voice]type",
    "[Voice]rate",
    "[Voice]design",
    "[Voice]enabled",
    "[Voice]download",
    "[Voice]useTimbre",
    "[MultiUser]offline",
    "[User]localDirectory",
    "[User]useDefault",
    "[User]languageId",
};

/** Every store has these, but they are the current world's: they must hold on, and must not be saved. */
constexpr std::string_view kWorldKeys[] = {
    "[Public Info]userPreName",     "[Public Info]userPostName",    "[Public Info]urlTitleExt",
    "[World Params]hideavatarprop", "[Firewall]automaticreconnect",
};

template <std::size_t N>
void Carry(CKorvoSettings& to, const CKorvoSettings& from, const std::string_view (&keys)[N]) {
  for (const std::string_view key : keys) {
    // Setting an empty value removes the key, which would then read as -1.
    if (const std::string value = from.GetString(key); value != to.GetString(key)) to.SetString(key, value);
  }
}

/** Rows beyond the user's last stay the language's. */
void CarryTable(CKorvoSettings& to, const CKorvoSettings& from, std::string_view ids,
                std::string_view texts) {
  const auto rows = static_cast<int>(from.GetList(ids).size());
  for (const std::string_view base : {ids, texts}) {
    int number = 0;
    for (const std::string& item : from.GetList(base)) {
      if (++number > rows) break;
      to.SetString(CKorvoSettings::ListKey(base, number), item.empty() ? CKorvoSettings::kKeptEmpty : item);
    }
  }
}

std::string FileOf(const Language& language, std::string_view stem) {
  return std::string(stem).append("-").append(language.suffix).append(".ini");
}

/** English has no file. A scratch file without texts leaves the built-in ones in force. */
std::string ProfileOf(const Language& language) {
  return language.suffix.empty() ? "mvpro.tmp" : FileOf(language, "mvpro");
}

void InstallBrowserTexts(const Language& language, const std::string& directory) {
  const std::string target = directory + "mv3d.ini";
  if (language.suffix.empty()) {
    os::RemoveFile(target);
  } else {
    os::CopyFile(directory + FileOf(language, "mv3d"), target);
  }
}

}  // namespace

void CKorvoApp::ChangeLanguage(bool showMessage) {
  Shell* shell = Shell::Current();
  CKorvoLanguageDlg dialog;
  if (shell == nullptr || shell->RunModal(dialog) == IDCANCEL) return;

  // A world may have lent the user a name, which must not be saved as their own.
  for (const std::string_view key : kPersonalKeys) {
    std::string value;
    settings_->GetStringFromIni(key, value, /*reread=*/true);
  }

  if (IsLanguageId(dialog.GetChosenIndex())) {
    const Language& language = LanguageOf(dialog.GetChosenIndex());
    SetProfileName(ProfileOf(language));
    InstallBrowserTexts(language, GetInstallPath());
  }
  auto translated = std::make_unique<CKorvoSettings>(/*full=*/false);
  SetProfileName("");
  CopyUserSettings(*translated, *settings_, dialog.KeepsChatMacros());
  SetSettings(std::move(translated));

  if (showMessage) ShowInfoBox(settings_->GetString("[ErrorMessages]csError200"));
}

void CKorvoApp::CopyUserSettings(CKorvoSettings& to, const CKorvoSettings& from, bool keepLists) {
  Carry(to, from, kPersonalKeys);
  Carry(to, from, kUserKeys);
  if (from.GetString(kNickname) == from.GetString(kDefaultNickname)) {
    to.SetString(kNickname, to.GetString(kDefaultNickname));
  }
  if (keepLists) {
    Carry(to, from, {"[CommonString]undirectedGesture"});
    CarryTable(to, from, "[BodyLanguage]id", "[BodyLanguage]keywords");
    CarryTable(to, from, "[ChatMacro]id", "[ChatMacro]text");
  }
  to.SaveAll();

  Carry(to, from, kWorldKeys);
  to.AddMissing(from);
}

}  // namespace korvo
