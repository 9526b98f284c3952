/*
 * Maps the words that may begin a line of a world file to the settings that the line changes. The
 * reader tries kServerKeywords, then kKeywords, then kColorKeywords, and stops at the first match,
 * so a word in an early table also hides longer words in a later one. Matching is by prefix and
 * respects case, and no blank is needed after the word. Some words have a constant of their own,
 * by which the reader recognises entries that need more than storing. Keyword lines are not
 * checked against kProtectedKeys, so no table may lead to such a key.
 */
#pragma once

#include <array>
#include <string_view>

// The vocabulary of a world file. A line belongs to the first keyword that it begins with, so order matters.

namespace korvo::worldFile {

/** Names the server or the place: for the session about to open, or for a switch to another world. */
struct ServerKeyword {
  std::string_view word;
  // The reader empties this key before the first line when a session is about to open, so a file
  // that omits the word does not inherit the previous place.
  std::string_view liveKey;
  // For a switch the line is stored here instead, and the live key goes on naming the present
  // place.
  std::string_view switchKey;
};

// "port 8080" sets "[Server]port" to 8080 for a session about to open, but "[Server]portNEW" for a
// switch.
inline constexpr ServerKeyword kServerKeywords[] = {
    {"server", "[Server]server", "[Server]serverNEW"},
    {"port", "[Server]port", "[Server]portNEW"},
    {"scene", "[Server]scene", "[Server]sceneNEW"},
    {"frameset", "[Server]frameset", "[Server]framesetNEW"},
    {"sname", "[Server]sname", "[Server]snameNEW"},
    {"3dscene", "[Server]3dscene", "[Server]3dsceneNEW"},
};
// Must equal the word in the table above, which spells it out again: the reader compares the two
// to remember the 3D scene that the file names, and a mismatch would quietly disable the test for
// a world file used as a scene.
inline constexpr std::string_view k3dSceneKeyword = "3dscene";

struct Keyword {
  std::string_view word;
  std::string_view key;
  // False keeps the value in the settings only; true has it written to the profile file as well.
  bool write = false;
};

inline constexpr bool kAlsoToProfile = true;

/** The world prescribes the user's avatar. */
inline constexpr std::string_view kAvatarKeyword = "vrmlmyavatar";

// The first entry that the line begins with wins. If "avatarhorizon" came first,
// "avatarhorizoncount 20" would set "[MultiUser]avatarHorizon" to "count 20", so a new word goes
// above any shorter word that it begins with. The entry for kAvatarKeyword does not ask for the
// profile file, as AvatarChoice decides after the last line what is kept.
inline constexpr Keyword kKeywords[] = {
    {"helpdirectory", "[World Params]helpdirectory"},
    {"helpfw", "[World Params]helpfw"},
    {"helpindex", "[World Params]helpindex"},
    {"message", "[World Params]message"},
    {"htmlframe", "[World Params]htmlframe"},
    {"avatarworld", "[World Params]avatarworld"},
    {"firewalloption", "[Firewall]firewallOption"},
    {"useversionserver", "[World Params]useversionserver"},
    {"automaticreconnect", "[Firewall]automaticreconnect"},
    {"avatarhorizoncount", "[MultiUser]avatarHorizonCount"},  // before its own prefix, next line
    {"avatarhorizon", "[MultiUser]avatarHorizon"},
    {"maxneighbourspp", "[MultiUser]maxNeighboursPP"},
    {"avatarresettime", "[MultiUser]avatarResetTime"},
    {"defaultworld", "[MultiUser]avatarVrmlSceneDefault"},
    {"vrmldefavatar", "[MultiUser]avatarVrmlDefault"},
    {"showobjects", "[World Params]showObjects"},
    {kAvatarKeyword, "[MultiUser]avatarVrmlDefinition"},
    {"visdefavatar", "[MultiUser]avatarViscapeDefault"},
    {"vismyavatar", "[MultiUser]avatarViscapeDefinition", kAlsoToProfile},
    {"localavatarserver", "[MultiUser]localAvatarServer"},
    {"localavatardirectory", "[MultiUser]localAvatarDir"},
    {"prenickname", "[Public Info]userPreName"},
    {"postnickname", "[Public Info]userPostName"},
    {"protectnickname", "[World Params]protectname"},
    {"nicknamecolsize", "[World Params]nicknamecolsize"},  // before its own prefix, next line
    {"nickname", "[Public Info]userName"},
    {"firstname", "[Public Info]firstName"},
    {"lastname", "[Public Info]lastName"},
    {"interests", "[Public Info]interests"},
    {"url", "[Public Info]url"},
    {"urt", "[Public Info]urlTitleExt"},
    {"hideavatarprop", "[World Params]hideavatarprop"},
    {"authenticationid", "[World Params]authenticationid"},
    {"authenticationpw", "[World Params]authenticationpw"},
    {"protectpublicinput", "[World Params]protectpublicinput"},
    {"rightaligned", "[World Params]rightaligned"},
    {"listtabflag", "[World Params]listtabflag"},
    {"settingslistflag", "[World Params]settingslistflag"},
    {"framesizes", "[World Params]framesizes"},
    {"noveltrexicon", "[World Params]noveltrexicon"},
    {"noveltrexhelp", "[World Params]noveltrexhelp"},
    {"noextlistcount", "[World Params]noextlistcount"},
    {"nochatdetails", "[World Params]nochatdetails"},
    {"nochathistory", "[World Params]nochathistory"},
    {"nochatlog", "[World Params]nochatlog"},
    {"nochatinvite", "[World Params]nochatinvite"},
    {"denychatinvite", "[World Params]denychatinvite"},
    {"joinmessage", "[User]JoinMessageEnabled"},
    {"3dmenu", "[MultiUser]3DMenu"},
    {"maxsceneusers", "[MultiUser]maxSceneUsers"},
    {"uselastscene", "[Server]uselastscene"},
    {"moderation", "[World Params]moderation"},
    {"logcolor", "[World Params]logcolor"},
    {"loadworld", "[Temp]loadworld"},
    {"voicesupport", "[World Params]voicesupport"},
    {"voicelang", "[World Params]voicelang"},
    {"botvoiceenable", "[World Params]botvoiceenable"},
    {"botvoicetype", "[World Params]botvoicetype"},
    {"botvoicerate", "[World Params]botvoicerate"},
    {"clientvoiceenable", "[World Params]clientvoiceenable"},
    {"showbotwhisper", "[World Params]showbotwhisper"},
    {"extprotuse", "[World Params]extprotuse"},
    {"extprotnam", "[World Params]extprotnam"},
    {"extprotdllnam", "[World Params]extprotdllnam"},
    {"extprotdllver", "[World Params]extprotdllver"},
    {"extprotclientcert", "[World Params]extprotclientcert"},
    {"extprotclientkey", "[World Params]extprotclientkey"},
    {"extprotcacert", "[World Params]extprotcacert"},
    {"extftplocation", "[World Params]extftplocation"},
    {"extftpfilename", "[World Params]extftpfilename"},
    {"extftpdescript", "[World Params]extftpdescrip"},
    {"extftperrormsg", "[World Params]extftperrormsg"},
};

/** Sets up to three colours, and writes them to the profile file. */
struct ColorKeyword {
  std::string_view word;
  // Each key that is given receives the same colour. Unused places stay empty, and the reader
  // skips them.
  std::array<std::string_view, 3> keys;
};

/** Each such line also adds its colour to those that the chat hands out to other members. */
inline constexpr std::string_view kOtherMembersColorKeyword = "othertextchatrgb";

// One "owntextchatrgb" line therefore colours the user's nickname, text and gestures alike.
inline constexpr ColorKeyword kColorKeywords[] = {
    {"panelbackrgb", {"[World Params]panelbackrgb"}},
    {"paneltextrgb", {"[World Params]paneltextrgb"}},
    {"inputtextchatrgb", {"[ChatProperties]inTextRGB"}},
    {"systemtextchatrgb", {"[ChatProperties]systemTextRGB"}},
    {"historytextchatrgb", {"[ChatProperties]historyTextRGB"}},
    {"owntextchatrgb",
     {"[ChatProperties]ownNicknameRGB", "[ChatProperties]ownTextRGB", "[ChatProperties]ownGestureRGB"}},
    {"bottextchatrgb",
     {"[ChatProperties]hubbotNicknameRGB", "[ChatProperties]hubbotTextRGB",
      "[ChatProperties]hubbotGestureRGB"}},
    {kOtherMembersColorKeyword,
     {"[ChatProperties]otherNicknameRGB", "[ChatProperties]otherGestureRGB", "[ChatProperties]otherTextRGB"}},
};

/** A world file comes from any web page, so it may not say where we write, nor have a file opened. */
inline constexpr std::string_view kProtectedKeys[] = {
    "[User]localDirectory",    "[User]chatLogDirectory",    "[User]publicLogDirectory",
    "[User]groupLogDirectory", "[User]privateLogDirectory", "[User]soundDiretory",
    "[Dump]showdefaults",
};

}  // namespace korvo::worldFile
