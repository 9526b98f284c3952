/*
 * Turns the text of a world file into settings, line by line. Read puts defaults in place, passes
 * the active lines to ReadLine, and then settles what can only be decided once all lines are
 * known: the voice language, the avatar and, for a session about to open, the place and its
 * addresses. ReadLine offers a line to one check after another until one takes it. A check that
 * returns true has taken the line, even if it stored nothing.
 */
#include "control/world_file/reader.h"

#include <algorithm>

#include "control/app/profile.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "control/app/url_resolver.h"
#include "control/app/user_colours.h"
#include "control/version.h"
#include "control/world_file/keywords.h"
#include "control/world_file/lines.h"
#include "control/world_file/world_settings.h"
#include "platform/os/strings.h"
#include "session/names.h"

namespace korvo::worldFile {
namespace {

constexpr std::size_t kTracedValueLimit = 256;
constexpr std::string_view kVoiceLanguage = "[World Params]voicelang";
constexpr std::string_view kPassword = "[World Params]authenticationpw";

// The profile file ignores case and white space in its names, so these tests do too.
std::string Normalised(std::string_view key) {
  std::string plain = ToLower(key);
  // "[ User ]soundDiretory" becomes "[user]sounddiretory" and so still matches the protected key.
  std::erase_if(plain, [](char c) { return kBlanks.find(c) != std::string_view::npos; });
  return plain;
}

bool IsKey(std::string_view key, std::string_view known) {
  // A prefix is enough, so a key with more text after the known name counts as that name too.
  return Normalised(key).starts_with(Normalised(known));
}

bool IsProtected(std::string_view key) {
  return std::any_of(std::begin(kProtectedKeys), std::end(kProtectedKeys),
                     [key](std::string_view known) { return IsKey(key, known); });
}

void TraceParameter(std::string_view key, std::string_view value) {
  if (IsKey(key, kPassword)) {
    // The key is replaced as well, since a line may have more text attached to the name.
    key = kPassword;
    value = "********";
  }
  TraceMessage(" CKorvoCtrl::CheckParameter(%s, %s%s)\n", std::string(key).c_str(),
               value.size() >= kTracedValueLimit ? "[trunctuated]:" : "",
               std::string(value.substr(0, kTracedValueLimit)).c_str());
}

// An empty value leaves the setting as it is.
void StoreParameter(std::string_view key, std::string_view value, bool write) {
  if (!value.empty()) Settings().Store(key, value, write);
  TraceParameter(key, value);
}

bool CheckParameter(std::string_view line, std::string_view keyword, std::string_view key, bool write) {
  if (!line.starts_with(keyword)) return false;
  // The blank is optional: "port 8080" and "port8080" both store 8080.
  StoreParameter(key, Trim(line.substr(keyword.size())), write);
  return true;
}

bool CheckSettingsLine(std::string_view line) {
  if (!line.starts_with('[')) return false;
  // The search for a blank starts at the bracket, because a section name may contain one: "[World
  // Params]message Hello" splits at position 21 into the key and "Hello". Without a closing
  // bracket no blank is found, and the line is taken but ignored.
  const Halves setting = SplitAtBlank(line, line.find(']'));
  if (setting.head.size() == line.size()) return true;
  // Here the file chooses the whole key itself, so this is the place where the protected keys are
  // tested.
  if (IsProtected(setting.head)) {
    TraceMessage(" CKorvoCtrl::CheckParameter(%s) refused\n", std::string(setting.head).c_str());
  } else {
    StoreParameter(setting.head, setting.rest, false);
  }
  return true;
}

bool CheckColorParameters(std::string_view line, bool write) {
  for (const ColorKeyword& keyword : kColorKeywords) {
    if (!line.starts_with(keyword.word)) continue;
    for (const std::string_view key : keyword.keys) {
      if (!key.empty()) CheckParameter(line, keyword.word, key, write);
    }
    const std::string_view color = SplitAtBlank(line).rest;
    if (keyword.word == kOtherMembersColorKeyword && !color.empty()) AddUserColour(std::string(color));
    return true;
  }
  return false;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool NamesWorldFile(std::string_view url) {
  // A query or fragment is cut off first, so "?a=1" behind the extension does not hide it.
  const std::string address = BeforeFirstBlank(url);
  return EndsWithNoCase(address.substr(0, address.find_first_of("?#")), kWorldFileExtension);
}

std::string_view VoiceLanguageId(std::string_view name) { return name == "GR" ? "1" : "0"; }

// The keyword's suffix, usually a number, becomes part of the key.
bool CheckChatGroup(std::string_view line) {
  if (!line.starts_with("chatgroup")) return false;
  const Halves group = SplitAtBlank(line);
  // "chatgrouplang1 GR" stores "1" under "[World Params]chatgrouplang1". Without a value the text
  // stays empty, so that the setting is left alone and not set to "0".
  const bool namesLanguage = line.starts_with("chatgrouplang") && !group.rest.empty();
  StoreParameter(std::string("[World Params]").append(group.head),
                 namesLanguage ? VoiceLanguageId(group.rest) : group.rest, false);
  return true;
}

}  // namespace

Reader::Reader(bool newServer, AvatarChoice& avatar, ShowDocument showDocument)
    : newServer_(newServer), avatar_(avatar), showDocument_(std::move(showDocument)) {}

bool Reader::Read(std::string_view text, const std::string& configUrl) {
  // Line by line, a world with many colours could keep us writing for hours.
  const ProfileBatch oneWrite;
  SetDefaultColors(true);
  avatar_.BeginReading();
  configUrl_ = configUrl;
  if (newServer_) {
    ResetWorldParams();
  } else {
    for (const ServerKeyword& keyword : kServerKeywords) Settings().SetString(keyword.liveKey, "");
  }

  const std::vector<std::string_view> lines = ActiveLines(text, kVersionText);
  // A file of comments alone is a world file, though an empty one is not.
  bool known = lines.empty() && !Trim(WithoutByteOrderMark(text)).empty();
  // Each line is read, whatever came before it, and its settings stay in force even if the result
  // is false.
  for (const std::string_view line : lines) known |= ReadLine(line);
  known &= !NamesWorldFile(scene3d_);

  // Must run once, and after the last line: a second pass would turn the "1" that stands for "GR"
  // into "0".
  Settings().SetString(kVoiceLanguage, VoiceLanguageId(Settings().GetString(kVoiceLanguage)));
  avatar_.Reconcile();
  if (newServer_) return known;
  // Comes after the lines, which may ask for the last place, and before the addresses are
  // resolved, so that a remembered scene is resolved too.
  SwapInLastPlace();
  if (!configUrl.empty()) ResolveAddresses(configUrl);
  return known;
}

bool Reader::ReadLine(std::string_view line) {
  const bool taken = CheckSettingsLine(line) || CheckServerParameters(line) || CheckPlainParameters(line) ||
                     CheckColorParameters(line, true) || CheckChatGroup(line) || CheckDocumentLine(line);
  if (taken || !line.starts_with("saveavatar")) return taken;
  avatar_.SetSaveAvatar(true);
  return true;
}

bool Reader::CheckServerParameters(std::string_view line) {
  for (const ServerKeyword& keyword : kServerKeywords) {
    if (!CheckParameter(line, keyword.word, newServer_ ? keyword.switchKey : keyword.liveKey, false))
      continue;
    const std::string_view value = Trim(line.substr(keyword.word.size()));
    if (keyword.word == k3dSceneKeyword && !value.empty()) scene3d_ = value;
    return true;
  }
  return false;
}

bool Reader::CheckPlainParameters(std::string_view line) {
  for (const Keyword& keyword : kKeywords) {
    if (!CheckParameter(line, keyword.word, keyword.key, keyword.write)) continue;
    if (keyword.word == kAvatarKeyword) PrescribeAvatar(keyword.key);
    return true;
  }
  return false;
}

// Other members load the avatar from its address as it is sent, which only the world file's address
// completes.
void Reader::PrescribeAvatar(std::string_view key) {
  avatar_.NotePrescribed();
  // Read back from the settings, where a line without a value has left the earlier avatar.
  const std::string stored = Settings().GetString(key);
  std::string_view url = Trim(stored);
  if (!url.empty() && IsQuote(url.front())) url.remove_prefix(1);
  if (!url.empty() && IsQuote(url.back())) url.remove_suffix(1);
  if (!configUrl_.empty() && !url.empty())
    Settings().SetString(key, MakeAbsoluteUrl(configUrl_, std::string(url), configUrl_));
}

bool Reader::CheckDocumentLine(std::string_view line) const {
  if (!line.starts_with("loaddocument") && !line.starts_with("showdocument")) return false;
  const Halves document = SplitAtBlank(SplitAtBlank(line).rest);
  // "showdocument news.html _blank" gives the URL "news.html" and the target "_blank". The
  // callback runs in the middle of the reading, before Reconcile, and gets the address as the file
  // wrote it.
  if (!document.head.empty()) showDocument_(std::string(document.head), std::string(document.rest));
  return true;
}

}  // namespace korvo::worldFile
