/*
 * Holds the built-in values of two groups of settings and hands them out as read-only spans. Each
 * entry pairs a key, a section in brackets followed directly by a name, with its value as text,
 * numbers and switches included. The conversion is left to the code that reads a setting: the
 * language dialog takes "[User]languageId" as an integer, and its 0 is the index of English in
 * kLanguages. Some readers build their keys from pieces, as the font code does with
 * "[Fonts]listFont" + "Size", so searching for the full key does not find every use of an entry.
 */
#include "control/app/defaults/defaults.h"

namespace korvo {
namespace {

// Profiles in use hold these keys, so "soundDiretory" keeps its spelling.
constexpr SettingDefault kPresentationDefaults[] = {
    {"[User]cardsDirectory", "cards/"},
    {"[User]chatLogDirectory", "chatLog/"},
    {"[User]chatLogEnabled", "1"},
    {"[User]publicLogDirectory", "public/"},
    {"[User]groupLogDirectory", "group/"},
    {"[User]privateLogDirectory", "private/"},
    {"[User]tempDirectory", "temp/"},
    {"[User]soundEnabled", "1"},
    {"[User]JoinMessageEnabled", "1"},
    {"[User]soundDiretory", "sound/"},
    {"[User]disableEnterKey", "0"},
    {"[User]advancedChat", "0"},
    {"[User]undockChat", "0"},
    {"[User]noDefLayout", "0"},
    {"[User]charSet", "1"},
    {"[User]languageId", "0"},
    {"[User]ignoreIME", "0"},
    {"[User]loadState", "0"},

    {"[Fonts]tabsFontName", "Arial"},
    {"[Fonts]tabsFontSize", "10"},
    {"[Fonts]tabsFontBold", "1"},
    {"[Fonts]tabsFontItal", "0"},
    {"[Fonts]listFontName", "Arial"},
    {"[Fonts]listFontSize", "11"},
    {"[Fonts]listFontBold", "0"},
    {"[Fonts]listFontItal", "0"},
    {"[Fonts]chatFontName", "Arial"},
    {"[Fonts]chatFontSize", "12"},
    {"[Fonts]chatFontBold", "0"},
    {"[Fonts]chatFontItal", "0"},

    {"[ChatProperties]inTextStyle", "0"},
    {"[ChatProperties]historyTextStyle", "0"},
    {"[ChatProperties]ownNicknameStyle", "3"},
    {"[ChatProperties]ownTextStyle", "2"},
    {"[ChatProperties]ownGestureStyle", "2"},
    {"[ChatProperties]otherNicknameStyle", "1"},
    {"[ChatProperties]otherTextStyle", "0"},
    {"[ChatProperties]otherGestureStyle", "0"},
    {"[ChatProperties]hubbotNicknameStyle", "1"},
    {"[ChatProperties]hubbotTextStyle", "0"},
    {"[ChatProperties]hubbotGestureStyle", "0"},

    {"[ChatTabs]tabPublicView", "1"},
    {"[ChatTabs]tabPrivateView", "1"},
    {"[ChatTabs]tabGroupView", "1"},

    {"[ListTabs]tabAvatarView", "1"},
    {"[ListTabs]tabSceneView", "1"},
    {"[ListTabs]tabCardView", "0"},
    {"[ListTabs]tabGroupView", "0"},
    {"[ListTabs]tabSettingsView", "1"},
    {"[ListTabs]tabLogView", "1"},
    {"[ListTabs]tabHelpView", "1"},
    {"[ListTabs]tabPublicObjView", "0"},
    {"[ListTabs]tabPrivateObjView", "0"},

    {"[CommonString]productMVpro", "Plugin"},
    {"[CommonString]productMVstd1", "Java"},
    {"[CommonString]productMVstd2", "Java"},
    {"[CommonString]productMVstd3", "Java"},
    {"[CommonString]productMVbots", "Agent"},
    {"[CommonString]productMVlite", "HTML"},
};

// The section is part of the key, so a name may occur under two sections: in the table above,
// tabGroupView is 1 in [ChatTabs] and 0 in [ListTabs]. No section of this table occurs in the
// other one, so the two cannot give one key different values. The userName entry is what the entry
// dialog offers as the nickname until another one is stored.
constexpr SettingDefault kUserDefaults[] = {
    {"[World Params]rightaligned", ""},
    {"[World Params]hideavatarprop", ""},

    {"[Public Info]userName", "Visitor"},
    {"[Public Info]userPreName", ""},
    {"[Public Info]userPostName", ""},
    {"[Public Info]defUserName", "Visitor"},
    {"[Public Info]firstName", ""},
    {"[Public Info]lastName", ""},
    {"[Public Info]interests", ""},
    {"[Public Info]url", ""},
    {"[Public Info]urlTitleExt", ""},

    {"[Firewall]firewallOption", "0"},
    {"[Firewall]minPort", "4200"},
    {"[Firewall]maxPort", "4299"},
    {"[Firewall]proxyType", "-1"},
    {"[Firewall]proxyServer", ""},
    {"[Firewall]proxyPort", ""},
    {"[Firewall]proxyCsServer", ""},
    {"[Firewall]proxyCsPort", ""},
    {"[Firewall]automaticreconnect", "0"},

    {"[Voice]language", "-1"},
    {"[Voice]type", "0"},
    {"[Voice]rate", "220"},
    {"[Voice]design", ""},
    {"[Voice]defType", "3"},
    {"[Voice]defRate", "220"},
    {"[Voice]enabled", "1"},
    {"[Voice]download", "1"},
    {"[Voice]useTimbre", "0"},
    {"[Voice]defTimbreType", "4"},
    {"[Voice]defTimbreRate", "300"},
    {"[Voice]defTimbreDesign", ""},
};

}  // namespace

// The "sound/" of this table is also the folder into which InstallShippedFiles copies the shipped
// sounds, so the two have to change together.
std::span<const SettingDefault> PresentationDefaults() { return kPresentationDefaults; }
// Both tables have static storage, so the spans stay valid for the whole run. A span takes its
// length from the array, and a new row needs no count to be updated.
std::span<const SettingDefault> UserDefaults() { return kUserDefaults; }

}  // namespace korvo
