#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Business cards. Current clients exchange them as tag buffers of texts; clients of version 102
// use a text of 28 lines (the full card) or of 7 (the short card).

namespace korvo {

/// The lines of a text card without their closing LF. A short card leaves the later ones empty.
inline constexpr size_t kFullCardLineCount = 28;
using chnavCardLines = std::array<std::string, kFullCardLineCount>;

/// Where a short card holds its owner's nickname.
inline constexpr size_t kShortCardNicknameLine = 1;

/// Nothing unless the text starts with the line "2" and has 7 or 28 lines. CR LF belongs to a
/// value; bytes after the last LF are ignored.
std::optional<chnavCardLines> chnavCardParseText(std::string_view text);

/// The binary form of a full card.
std::string chnavCardTextToBinary(const chnavCardLines& lines);

/// The binary form of a short card: first name, last name, interests and web page.
std::string chnavCardShortToBinary(const chnavCardLines& lines);

/// The 28 lines, with no room in front for a piece's head. Nothing if the card is malformed.
std::optional<std::string> chnavCardBinaryToText(std::string_view card);

/// The 7 lines. An empty card gives empty values; a malformed one gives nothing.
std::optional<std::string> chnavCardBinaryToShort(std::string_view card, std::string_view nickname);

}  // namespace korvo
