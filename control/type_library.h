#pragma once

#include <span>
#include <string_view>

#include "platform/win/dispatch.h"
#include "platform/win/types.h"

// KORVOLib: what the control offers to its container. The control, its events and the host all take their
// numbers and names from here.

namespace korvo::typelib {

/** A method or an event. Its signature has one letter for the result and one for each parameter:
 *  v nothing, b a flag, i a short, s a text, w a window. */
struct Member {
  DISPID id;
  std::string_view name;
  std::string_view signature;
};

inline constexpr Member kSetNetscapeNotifyUrl = {1, "SetNetscapeNotifyUrl", "vssi"};
inline constexpr Member kSetNetscapeWindowHandle = {2, "SetNetscapeWindowHandle", "vw"};
inline constexpr Member kSetConfigFile = {3, "SetConfigFile", "vs"};
inline constexpr Member kGetVersion = {4, "GetVersion", "s"};
inline constexpr Member kAvatarGetNickname = {5, "AvatarGetNickname", "si"};
inline constexpr Member kSceneGetName = {6, "SceneGetName", "si"};
inline constexpr Member kRegister = {7, "Register", "bi"};
inline constexpr Member kAboutBox = {DISPID_ABOUTBOX, "AboutBox", "v"};

inline constexpr Member kOnStatusMessage = {1, "OnStatusMessage", "vs"};
inline constexpr Member kOnAvatarNew = {2, "OnAvatarNew", "vi"};
inline constexpr Member kOnAvatarDelete = {3, "OnAvatarDelete", "vi"};
inline constexpr Member kOnSceneNew = {4, "OnSceneNew", "vi"};
inline constexpr Member kOnSceneChange = {5, "OnSceneChange", "vi"};
inline constexpr Member kOnSceneDelete = {6, "OnSceneDelete", "vi"};
inline constexpr Member kOnSceneUpdate = {7, "OnSceneUpdate", "vi"};
inline constexpr Member kOnAvatarUpdate = {8, "OnAvatarUpdate", "vi"};

/** The bits of `Register`'s argument. */
inline constexpr short kSubscribeViewAvatars = 1;
inline constexpr short kSubscribeListAvatars = 2;
inline constexpr short kSubscribeScenes = 4;
inline constexpr short kSubscribeGroups = 8;
inline constexpr short kSubscribePeers = 16;
inline constexpr short kSubscribeStatus = 64;

/** The reasons of `SetNetscapeNotifyUrl`. Any other also means that nothing was delivered. */
inline constexpr short kReasonFailed = 1;
inline constexpr short kReasonFile = 3;
inline constexpr short kReasonData = 4;

inline constexpr std::string_view kLibraryId = "{7B1E52C0-4D0A-4F63-9C58-3A6E0D91B4A0}";
inline constexpr std::string_view kControlClassId = "{7B1E52C3-4D0A-4F63-9C58-3A6E0D91B4A0}";
inline constexpr std::string_view kPropPageClassId = "{7B1E52C4-4D0A-4F63-9C58-3A6E0D91B4A0}";

struct Interface {
  std::string_view id;
  std::string_view name;
  std::string_view help;
  std::span<const Member> members;
};

struct Class {
  std::string_view id;
  std::string_view name;
  std::string_view help;
  Interface methods;
  Interface events;
};

struct Library {
  std::string_view id;
  std::string_view name;
  std::string_view version;
  std::string_view help;
  std::string_view helpFile;
  Class control;
};

const Library& Describe();

/** The library as a container finds it, by its id and version in the registry. Null until it is registered.
 */
const Library* LoadRegTypeLib();

template <class T>
inline constexpr char kLetterOf = std::is_void_v<T>          ? 'v'
                                  : std::is_same_v<T, bool>  ? 'b'
                                  : std::is_same_v<T, short> ? 'i'
                                  : std::is_same_v<T, HWND>  ? 'w'
                                                             : 's';

/** Whether a function with this result and these parameters is what the member describes. */
template <class Result, class... Params>
constexpr bool Matches(const Member& member) {
  const char letters[] = {kLetterOf<Result>, kLetterOf<std::remove_cvref_t<Params>>...};
  return member.signature == std::string_view(letters, sizeof letters);
}

}  // namespace korvo::typelib
