// How a chat window shows and logs its lines.

#include <algorithm>
#include <vector>

#include "chat/chat_common.h"
#include "chat/chat_log.h"
#include "chat/ui_chat.h"
#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "control/app/user_colours.h"
#include "platform/win/text.h"
#include "session/object_list.h"
#include "session/public_info.h"

namespace korvo {
namespace {

constexpr int kPreNameOffset = 70;
constexpr int kPostNameOffset = -30;
constexpr char kModerationEnds[] = "1";
constexpr char kLineEnd[] = "\r\n";

/** One piece of the header above a line. The small ones are those with an offset. */
struct HeaderPiece {
  std::string shown;
  std::string logged;
  int offset = 0;
};

HeaderPiece Detail(const std::string& text, int offset) { return {text, "[" + text + "] ", offset}; }

HeaderPiece WhisperLabel(ChatLineKind kind) {
  const bool labelled = kind == kLineOtherWhisper ||
                        (kind == kLineBotWhisper && Settings().GetBool("[World Params]showbotwhisper"));
  if (!labelled) return {};
  const std::string label = " " + Settings().GetString("[CommonString]whisperChat") + " ";
  return {label, label};
}

}  // namespace

void CKorvoUIChat::InitChatFormats() {
  static constexpr std::pair<Role, const char*> kSettingNames[] = {
      {kHistory, "historyText"},       {kOwnName, "ownNickname"},     {kOwnText, "ownText"},
      {kOwnGesture, "ownGesture"},     {kOtherName, "otherNickname"}, {kOtherText, "otherText"},
      {kOtherGesture, "otherGesture"}, {kBotName, "hubbotNickname"},  {kBotText, "hubbotText"},
      {kBotGesture, "hubbotGesture"},
  };
  const CKorvoSettings& settings = Settings();
  for (const auto& [role, name] : kSettingNames) {
    const std::string key = std::string("[ChatProperties]") + name;
    looks_[role] = {settings.GetColor(key + "RGB"), settings.GetStyle(key + "Style")};
  }
  looks_[kSystem] = {settings.GetColor("[ChatProperties]systemTextRGB"),
                     settings.GetStyle("[ChatProperties]inTextStyle")};
  CKorvoUIChat::SetUserColour(1);
  lineFormat_ = ChatFormat(settings.GetInt("[Fonts]chatFontSize"));
}

void CKorvoUIChat::SetUserColour(std::uint16_t colourId) {
  const std::vector<std::string>& colours = GetUserColours();
  if (colourId == 0 || colours.empty()) return;
  const COLORREF colour = CKorvoSettings::ParseColor(colours[(colourId - 1U) % colours.size()]);
  for (const Role role : {kOtherName, kOtherText, kOtherGesture}) looks_[role].colour = colour;
}

CKorvoUIChat::Role CKorvoUIChat::TextRole(ChatLineKind kind) {
  switch (kind) {
    case kLineOwnText: return kOwnText;
    case kLineOwnGesture: return kOwnGesture;
    case kLineOtherText:
    case kLineOtherWhisper: return kOtherText;
    case kLineOtherGesture: return kOtherGesture;
    case kLineBotText:
    case kLineBotWhisper: return kBotText;
    case kLineBotGesture: return kBotGesture;
    case kLineHistory: return kHistory;
    default: return kSystem;
  }
}

CKorvoUIChat::Role CKorvoUIChat::NameRole(ChatLineKind kind) {
  switch (const Role text = TextRole(kind)) {
    case kOwnText: return kOwnName;
    case kOtherText: return kOtherName;
    case kBotText: return kBotName;
    default: return text;
  }
}

CKorvoCharFormat CKorvoUIChat::FormatOf(Role role) const {
  CKorvoCharFormat format = lineFormat_;
  format.SetColor(looks_[role].colour);
  format.SetEffects(looks_[role].style);
  return format;
}

ParagraphAlignment CKorvoUIChat::DirectionOf(std::string_view text) const {
  if (!rightAligned_) return PFA_LEFT;
  const std::u32string characters = DecodeText(text);
  const std::size_t first = characters.find_first_not_of(U"0123456789");
  return first != std::u32string::npos && IsHebrewLetter(characters[first]) ? PFA_RIGHT : PFA_LEFT;
}

void CKorvoUIChat::AddLine(ChatLineKind kind, const std::string& text) {
  if (text.empty()) return;
  // The encoding can only be told from the whole text, so it is decoded before it is cut up.
  const std::string line = ToUtf8(text);
  const std::string ownName = ToUtf8(Settings().GetString("[Public Info]userName"));
  const CKorvoCharFormat format = FormatOf(TextRole(kind));
  const ParagraphAlignment alignment = DirectionOf(line);
  history_.SetParaFormat({alignment});

  // A member's breaks and tabs would begin what looks like a line of its own; the client's lines have theirs.
  const std::string shown = kind == kLineSystem ? line : OnOneLine(line);
  std::string_view rest = shown;
  while (!ownName.empty()) {
    const std::size_t found = FindNoCase(rest, ownName);
    if (found == std::string_view::npos) break;
    history_.AppendText(rest.substr(0, found), format);
    history_.AppendText(rest.substr(found, ownName.size()), FormatOf(kOwnName));
    rest.remove_prefix(found + ownName.size());
  }
  history_.AppendText(std::string(rest) + kLineEnd, format);
  Log(kind, alignment, line, format);
}

void CKorvoUIChat::AddChatLine(ChatLineKind kind, const std::string& name, const std::string& text) {
  AddHeader(kind, {.name = name});
  AddLine(kind, text);
}

void CKorvoUIChat::AddHeader(ChatLineKind kind, Sender sender) {
  if (sender.name.empty()) return;
  const ParagraphAlignment alignment = DirectionOf(sender.interests);
  if (alignment == PFA_RIGHT) {
    // In right-aligned worlds, members give their Hebrew name as their interests.
    const std::string interests(Trim(ToUtf8(sender.interests)));
    const std::size_t blank = interests.find(' ');
    sender.name = interests.substr(0, blank);
    if (blank != std::string::npos) sender.preName = TrimLeft(std::string_view(interests).substr(blank));
  }

  const std::string separator = Settings().GetString("[CommonString]chatSeparator") + " ";
  const HeaderPiece mark{separator, separator};
  const HeaderPiece name{sender.name, ToUtf8(sender.name) + " "};
  const HeaderPiece preName = Detail(ToUtf8(sender.preName), kPreNameOffset);
  const HeaderPiece postName = Detail(ToUtf8(sender.postName), kPostNameOffset);
  const HeaderPiece label = WhisperLabel(kind);
  const auto pieces = alignment == PFA_RIGHT ? std::array{&mark, &postName, &name, &preName, &label}
                                             : std::array{&preName, &name, &postName, &label, &mark};

  const CKorvoCharFormat format = FormatOf(NameRole(kind));
  history_.SetParaFormat({alignment, /*keepsRunOrder=*/true});
  std::string logged;
  for (const HeaderPiece* piece : pieces) {
    if (piece->shown.empty()) continue;
    CKorvoCharFormat pieceFormat = format;
    pieceFormat.SetOffsetAndSize(piece->offset, piece->offset != 0);
    history_.AppendText(piece->shown, pieceFormat);
    logged += ToUtf8(piece->logged);
  }
  history_.AppendText(kLineEnd, format);
  Log(kind, alignment, logged, format);
}

void CKorvoUIChat::Log(ChatLineKind kind, ParagraphAlignment alignment, std::string_view text,
                       const CHARFORMAT& format) {
  if (kind == kLineHistory || log_ == nullptr) return;
  log_->WriteAlign(alignment);
  log_->WriteNickname(text, format);
  log_->WriteBreak();
}

void CKorvoUIChat::AddModeratorLine(const std::string& name, const std::string& text, const char* moderator) {
  std::string label = ToUtf8(Settings().GetString("[CommonString]moderateInfo005"));
  if (moderator != nullptr) CKorvoApp::FormatString1(label, ToUtf8(moderator));
  AddChatLine(kLineOwnText, label + " " + ToUtf8(name) + " ", text);
}

bool CKorvoUIChat::IsHistoryLine(std::uint32_t flags) const {
  return (flags & kChatHistory) != 0 && !noHistory_;
}

void CKorvoUIChat::OnChatText(const std::string& text, const std::string& senderName, std::uint32_t flags,
                              bool bot, ModelKey sender, bool whisper) {
  const bool fromOther = (flags & kChatFromOther) != 0;
  const ChatLineKind kind = IsHistoryLine(flags) ? kLineHistory
                            : bot                ? (whisper ? kLineBotWhisper : kLineBotText)
                            : fromOther          ? (whisper ? kLineOtherWhisper : kLineOtherText)
                                                 : kLineOwnText;
  // The whisper window has already written the user's own whisper.
  if (kind == kLineOwnText && whisper) return;

  const CKorvoPublicInfo* info = model_.GetPublicInfo(sender);
  AddHeader(kind, {.name = senderName,
                   .preName = model_.GetNicknamePart(sender, false),
                   .postName = model_.GetNicknamePart(sender, true),
                   .interests = info != nullptr ? info->GetInterests() : std::string()});
  AddLine(kind, text);
  SetUnread(kUnread);
}

void CKorvoUIChat::OnGestureText(const std::string& text, std::uint32_t flags, bool bot) {
  const ChatLineKind kind = IsHistoryLine(flags)            ? kLineHistory
                            : bot                           ? kLineBotGesture
                            : (flags & kChatFromOther) != 0 ? kLineOtherGesture
                                                            : kLineOwnGesture;
  AddLine(kind, text);
  SetUnread(kUnread);
}

void CKorvoUIChat::OnModeratedText(const std::string& text, const std::string& senderName) {
  if (model_.GetHandleType(key_) != kHandleGroup) return;
  AddModeratorLine(senderName, text, GetModerator().c_str());
  SetUnread(kUnread);
}

void CKorvoUIChat::OnGroupInfo(ModelKey group, std::uint32_t flags) {
  if ((flags & kHandleMemberJoined) != 0) {
    OnMemberJoined(group);
  } else if ((flags & kHandleMemberLeft) != 0) {
    OnMemberLeft(group);
  }
}

void CKorvoUIChat::OnMemberJoined(ModelKey group) {
  if (!Settings().GetBool("[User]JoinMessageEnabled")) return;
  TraceMessage("CKorvoUIChat::OnGroupInfo( %d ) called - Member Joined\n", group);
  std::string name;
  if (model_.TestHandleFlag(model_.GetMemberJoined(group, name), kHandleIgnored)) return;
  AddSystemLine(FormatSetting("[CommonString]memberJoinChat", name));
  SetUnread(kUnread);
}

void CKorvoUIChat::OnMemberLeft(ModelKey group) {
  std::string name;
  const ModelKey member = model_.GetMemberLeft(group, name);
  const std::string moderator = GetModerator();
  const bool wasModerator =
      !moderator.empty() && (member != 0 ? model_.GetHandleName(member) : name) == moderator;
  if (wasModerator) model_.OnModeration(group, kModerationEnds, moderator);

  if (!Settings().GetBool("[User]JoinMessageEnabled")) return;
  TraceMessage("CKorvoUIChat::OnGroupInfo( %d ) called - Member Left\n", group);
  if (!wasModerator && model_.TestHandleFlag(member, kHandleIgnored)) return;
  AddSystemLine(FormatSetting("[CommonString]memberLeftChat", name));
  SetUnread(kUnread);
}

UnreadState CKorvoUIChat::SetUnread(UnreadState state) {
  if (state != kUnreadUnchanged) unread_ = state;
  return unread_;
}

}  // namespace korvo
