#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A chat command rides at the end of an ordinary chat text: 0x01, a code, a payload, 0x01.

namespace korvo {

inline constexpr char kChatCommandMark = '\x01';

inline constexpr char CHATCMD_TEXTGESTURE = 0x02;    ///< an action line; the gesture's number, or nothing
inline constexpr char CHATCMD_GESTURE = 0x04;        ///< a gesture or shared event of the 3D world
inline constexpr char CHATCMD_URL = 0x06;            ///< "0", a separator, a URL, perhaps a blank and a frame
inline constexpr char CHATCMD_STATUS = 0x07;         ///< the visible text is a system line
inline constexpr char CHATCMD_OBJREQUEST = 0x1a;     ///< to the object service
inline constexpr char CHATCMD_OBJMESSAGE = 0x1b;     ///< from the object service
inline constexpr char CHATCMD_VOICESETTINGS = 0x1d;  ///< the sender's voice description, with long keys
inline constexpr char CHATCMD_MODERATED = 0x1e;      ///< "0" for the moderator, "1" window opened, "2" closed
inline constexpr char CHATCMD_MODERATION = 0x1f;  ///< from the server: see `CKorvoObjectList::OnModeration`

/** The flag word of a received line. The user's own line has no `kChatFromOther`. */
enum ChatLineFlag : std::uint32_t {
  kChatFromOther = 0x1,
  kChatHistory = 0x2,
  kChatWhisper = 0x4,
  kChatUndelivered = 0x8,  ///< the user's own, which reached nobody
};

/** A chat text taken apart. */
struct CKorvoChatCommand {
  std::string text;  ///< what stood before the command
  char code = 0;
  std::string payload;
};

void AppendChatCommand(std::string& text, char code, std::string_view payload);

/** Whether the text holds a command mark anywhere. */
bool HasChatCommand(std::string_view text);

/** Nothing unless the text ends in a mark that is not its first. */
std::optional<CKorvoChatCommand> SplitChatCommand(std::string_view text);

}  // namespace korvo
