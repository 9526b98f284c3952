#pragma once

#include <string>

namespace korvo::mv3d {

/** A text that the browser itself shows, with its entry in the section [Texts] of "mv3d.ini". */
struct Text {
  const char* entry;
  const char* english;
};

inline constexpr Text kLoadingText{"loading", "Loading the world..."};
inline constexpr Text kFailedText{"failed", "The world could not be loaded."};
inline constexpr Text kNoGlText{
    "noOpenGL", "The world cannot be shown, because OpenGL is not available.\nThe chat works without it."};
inline constexpr Text kReturnText{"return", "Back to Viewpoint"};
inline constexpr Text kWalkText{"walk", "Walk"};
inline constexpr Text kFlyText{"fly", "Fly"};
inline constexpr Text kExamineText{"examine", "Examine"};
inline constexpr Text kHeadlightOnText{"headlightOn", "Headlight On"};
inline constexpr Text kHeadlightOffText{"headlightOff", "Headlight Off"};

/** What a translation must hold. */
inline constexpr Text kAllTexts[] = {kLoadingText, kFailedText,      kNoGlText,
                                     kReturnText,  kWalkText,        kFlyText,
                                     kExamineText, kHeadlightOnText, kHeadlightOffText};

/** The file is read each time, for the user may have changed the language. */
std::string Translate(const Text& text, const std::string& directory);

}  // namespace korvo::mv3d
