// What happens to a text between the input and the model: spoken commands, macros and gestures.

#include <algorithm>
#include <optional>

#include "chat/chat_common.h"
#include "chat/ui_chat.h"
#include "control/app/app.h"
#include "control/app/owner_draw_menu.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "session/voice_output.h"

namespace korvo {
namespace {

constexpr char kMacroWords[] = "[ChatMacro]id";
constexpr char kMacroTexts[] = "[ChatMacro]text";

bool IsLetterAt(std::string_view lowerCase, std::size_t position) {
  return position < lowerCase.size() && lowerCase[position] >= 'a' && lowerCase[position] <= 'z';
}

/** Only the first occurrence is examined. */
bool HoldsWord(std::string_view text, std::string_view word) {
  const std::size_t found = word.empty() ? std::string_view::npos : text.find(word);
  if (found == std::string_view::npos) return false;
  return (found == 0 || !IsLetterAt(text, found - 1)) && !IsLetterAt(text, found + word.size());
}

bool HoldsKeyword(std::string_view text, const std::string& keywords) {
  const std::vector<std::string_view> words = Split(keywords, ',');
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return HoldsWord(text, TrimLeft(word, " ")); });
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

/** Where `word` stands alone in the text, between blanks or the ends, ignoring case. */
std::vector<std::size_t> StandAloneOccurrences(const std::string& text, std::string_view word) {
  const std::string lowerText = ToLower(text);
  const std::string lowerWord = ToLower(word);
  std::vector<std::size_t> found;
  for (std::size_t at = lowerText.find(lowerWord); !word.empty() && at != std::string::npos;
       at = lowerText.find(lowerWord, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at > 0 && !IsBlank(text[at - 1])) || (end < text.size() && !IsBlank(text[end]))) continue;
    found.push_back(at);
    at = end - 1;
  }
  return found;
}

/** Each `word` followed by a typed name becomes the macro's text addressed to that name: what stands
 *  between it and the next `word`. One with nothing typed after it is left as it is. Nothing when none
 *  names anybody. */
std::optional<std::string> AddressTypedNames(const std::string& text, std::string_view word,
                                             const std::string& macroText) {
  const std::vector<std::size_t> found = StandAloneOccurrences(text, word);
  std::string result;
  std::size_t copied = 0;
  for (std::size_t index = 0; index < found.size(); ++index) {
    const std::size_t end = found[index] + word.size();
    const std::size_t next = index + 1 < found.size() ? found[index + 1] : text.size();
    const std::string_view name = Trim(std::string_view(text).substr(end, next - end), " \t\n");
    if (name.empty()) continue;
    result += text.substr(copied, found[index] - copied) + Replaced(macroText, "%2", name);
    if (next < text.size()) result += ' ';
    copied = next;
  }
  if (copied == 0) return std::nullopt;
  return result + text.substr(copied);
}

}  // namespace

std::string CKorvoUIChat::GetOwnName() const { return model_.GetHandleName(model_.GetOwnAvatarKey()); }

void CKorvoUIChat::SetTyping(bool typing) { model_.SetTyping(typing); }

void CKorvoUIChat::PrepareTextFor(std::string& text, const std::string& target) const {
  std::string display;
  std::string speech;
  VoiceOutput* voice = VoiceOutput::Get();
  if (voice != nullptr && voice->SplitChatText(text, display, speech, /*received=*/false)) text = display;
  ExpandMacro(text, target);
}

void CKorvoUIChat::ExpandMacro(std::string& text, const std::string& target) const {
  const std::vector<std::string> words = Settings().GetList(kMacroWords);
  const std::vector<std::string> texts = Settings().GetList(kMacroTexts);
  bool isAction = false;
  for (std::size_t index = 0; index < std::min(words.size(), texts.size()); ++index) {
    // A name typed after the word is whom the macro addresses, in place of the selected member.
    std::optional<std::string> named;
    if (Contains(texts[index], "%2")) named = AddressTypedNames(text, words[index], texts[index]);
    const std::string& typed = named ? *named : text;
    auto expanded =
        CKorvoApp::ReplaceAll(typed, words[index], texts[index], /*ignoreCase=*/true, /*wholeWords=*/true);
    if (!expanded && !named) continue;
    if (expanded) {
      text = std::move(*expanded);
    } else {
      text = *named;
    }
    isAction |= Contains(text, "%1");
    CKorvoApp::FormatString2(text, GetOwnName(), target);
  }
  if (isAction && !model_.TestHandleFlag(key_, kHandleModerated))
    AppendChatCommand(text, CHATCMD_TEXTGESTURE, "");
}

std::string CKorvoUIChat::ExtractGesture(std::string_view text) {
  const std::string lowerCase = ToLower(text);
  std::string command;
  int number = 0;
  for (const std::string& keywords : Settings().GetList("[BodyLanguage]keywords")) {
    ++number;
    if (!HoldsKeyword(lowerCase, ToLower(keywords))) continue;
    // The settings count gestures from 1, and avatars from 0.
    const std::int64_t id = Settings().GetInt(CKorvoSettings::ListKey("[BodyLanguage]id", number));
    AppendChatCommand(command, CHATCMD_TEXTGESTURE, std::to_string(id - 1));
    break;
  }
  return command;
}

void CKorvoUIChat::SendMacro(UINT command, bool useSelection) {
  const int number = static_cast<int>(command - kChatMacroCommandBase);
  std::string text = Settings().GetString(CKorvoSettings::ListKey(kMacroWords, number));
  if (text.empty()) return;
  PrepareText(text, useSelection);
  SendText(std::move(text));
}

void CKorvoUIChat::AppendMacroItems(COwnerDrawMenu* menu, const std::string& ownName,
                                    const std::string& target, bool targetedOnly) {
  UINT command = kChatMacroCommandBase;
  for (std::string text : Settings().GetList(kMacroTexts)) {
    ++command;
    if (targetedOnly && !Contains(text, "%2")) continue;
    if (!Contains(text, "%1"))
      text = "%1 " + Settings().GetString("[CommonString]chatSeparator") + " " + text;
    menu->AppendItem(MF_OWNERDRAW, command, Replaced(Replaced(text, "%1", ownName), "%2", target));
  }
}

void CKorvoUIChat::TrackMacroMenu(CWnd& button) {
  COwnerDrawMenu menu(button.GetParent());
  AppendCancel(menu);
  AddMacroItems(&menu, /*targetedOnly=*/false);
  menu.AppendItem(MF_SEPARATOR);
  AppendCommand(menu, kCmdSend, "[MenuTitles]miPopupSendChatName");
  TrackChatMenu(menu, button, {}, *button.GetParent());
}

}  // namespace korvo
