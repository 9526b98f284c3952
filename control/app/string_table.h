#pragma once

#include <optional>
#include <string_view>

namespace korvo {

/** What the control and its property page are called in the registry. */
inline constexpr unsigned kStringControlTypeName = 1;
inline constexpr unsigned kStringPropPageTypeName = 2;

/** The first strings of the gesture and macro lists that a new profile starts with. */
inline constexpr unsigned kStringFirstGestureId = 1001;
inline constexpr unsigned kStringFirstGestureKeywords = 1101;
inline constexpr unsigned kStringFirstMacroId = 1201;
inline constexpr unsigned kStringFirstMacroText = 1301;

/** A chat colour setting and the string that holds its built-in value. */
struct ChatColorDefault {
  std::string_view key;
  unsigned stringId;
};

inline constexpr ChatColorDefault kChatColorDefaults[] = {
    {"[ChatProperties]inTextRGB", 311},        {"[ChatProperties]systemTextRGB", 300},
    {"[ChatProperties]historyTextRGB", 310},   {"[ChatProperties]ownNicknameRGB", 302},
    {"[ChatProperties]ownTextRGB", 301},       {"[ChatProperties]ownGestureRGB", 303},
    {"[ChatProperties]otherNicknameRGB", 305}, {"[ChatProperties]otherTextRGB", 304},
    {"[ChatProperties]otherGestureRGB", 306},  {"[ChatProperties]hubbotNicknameRGB", 308},
    {"[ChatProperties]hubbotTextRGB", 307},    {"[ChatProperties]hubbotGestureRGB", 309},
};

/** One of the module's numbered strings; nothing when there is none with that id. */
std::optional<std::string_view> LoadResourceString(unsigned id);

}  // namespace korvo
