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
// Why a world was refused.
inline constexpr Text kNotVrmlText{"notVrml",
                                   "It is not a VRML97 file: it does not begin with \"#VRML V2.0 utf8\"."};
inline constexpr Text kX3dText{"x3d", "It is in the X3D format, which is not shown. Only VRML97 worlds are."};
inline constexpr Text kAtLineText{"atLine", "Line %1: %2"};
inline constexpr Text kOutOfPlaceText{"outOfPlace", "\"%1\" is out of place."};
inline constexpr Text kEndsEarlyText{"endsEarly", "The file ends before what is open there is closed."};
inline constexpr Text kTooLargeText{"tooLarge", "The world holds more, or nests deeper, than a world may."};
inline constexpr Text kFileTooLargeText{"fileTooLarge",
                                        "The file is larger, once unzipped, than a world's files may be."};
inline constexpr Text kBrokenGzipText{"brokenGzip", "The file is gzipped, but its gzip is broken."};

/** What a translation must hold. */
inline constexpr Text kAllTexts[] = {
    kLoadingText,    kFailedText,      kNoGlText,         kReturnText,       kWalkText,      kFlyText,
    kExamineText,    kHeadlightOnText, kHeadlightOffText, kNotVrmlText,      kX3dText,       kAtLineText,
    kOutOfPlaceText, kEndsEarlyText,   kTooLargeText,     kFileTooLargeText, kBrokenGzipText};

/** The file is read each time, for the user may have changed the language. */
std::string Translate(const Text& text, const std::string& directory);

struct ParseProblem;
/** Says where and why a file was refused. */
std::string Explain(const ParseProblem& problem, const std::string& directory);

}  // namespace korvo::mv3d
