/*
 * Splits a chat text into its visible part, command and payload, and builds one from them.
 */
#include "server/wire/chat_text.h"

namespace korvo::server {
namespace {

constexpr char kCommandMark = '\x01';
constexpr std::size_t kKindPairSize = 2;

}  // namespace

ChatText ChatText::Split(BytesView data) {
  // The pair goes first, as its leading NUL would make UpToNul return nothing.
  if (data.size() >= kKindPairSize && data.front() == '\0') data.remove_prefix(kKindPairSize);
  data = UpToNul(data);
  const std::size_t mark = data.find(kCommandMark);
  // A mark without a code after it stays in the visible text.
  if (mark == BytesView::npos || mark + 1 == data.size()) return {data, kNoCommand, {}};

  BytesView payload = data.substr(mark + 2);
  if (payload.ends_with(kCommandMark)) payload.remove_suffix(1);
  return {data.substr(0, mark), data[mark + 1], payload};
}

Bytes WithCommand(BytesView visible, ChatCommand command, BytesView payload) {
  return Writer().bytes(visible).u8(kCommandMark).u8(command).bytes(payload).u8(kCommandMark).u8(0).data();
}

}  // namespace korvo::server
