#include "session/chat_command.h"

namespace korvo {
namespace {

// The mark and the code.
constexpr std::size_t kCommandHeadLength = 2;

}  // namespace

void AppendChatCommand(std::string& text, char code, std::string_view payload) {
  text += kChatCommandMark;
  text += code;
  text += payload;
  text += kChatCommandMark;
}

bool HasChatCommand(std::string_view text) { return text.find(kChatCommandMark) != std::string_view::npos; }

std::optional<CKorvoChatCommand> SplitChatCommand(std::string_view text) {
  const std::size_t start = text.find(kChatCommandMark);
  if (!text.ends_with(kChatCommandMark) || start + 1 == text.size()) return std::nullopt;
  // In a text that ends with two marks, the end mark doubles as the code.
  std::string_view payload = text.substr(start + kCommandHeadLength);
  if (!payload.empty()) payload.remove_suffix(1);
  return CKorvoChatCommand{std::string(text.substr(0, start)), text[start + 1], std::string(payload)};
}

}  // namespace korvo
