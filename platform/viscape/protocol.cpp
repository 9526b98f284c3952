/*
 * Registers the message names, shares one table of their numbers and checks that text records are
 * closed.
 */
#include "platform/viscape/protocol.h"

namespace korvo::viscape {

UINT Messages::Register(std::string_view operation) {
  return RegisterWindowMessage("Viscape " + std::string(operation));
}

const Messages& Message() {
  static const Messages messages;
  return messages;
}

std::optional<std::string_view> ReadText(const COPYDATASTRUCT& data) {
  if (data.lpData == nullptr) return std::nullopt;
  // The result points into the record, so it must not be kept once the message has been handled.
  const std::string_view bytes(static_cast<const char*>(data.lpData), data.cbData);
  const std::size_t end = bytes.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return bytes.substr(0, end);
}

}  // namespace korvo::viscape
