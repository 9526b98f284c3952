/*
 * Builds the VRML source of avatars, name plates and shared objects as strings, with URLs, names
 * and ids passing through one quoting helper and numbers through Format.
 */
#include "browser3d/vrml/templates.h"

#include <algorithm>

#include "platform/os/strings.h"

namespace korvo {
namespace {

std::string Quoted(std::string_view text) {
  // Backslashes are doubled first, because the second pass adds backslashes of its own. The name
  // a"b becomes "a\"b"; in the other order it would become "a\\"b", and the string would end at
  // the inner quote.
  return '"' + Replaced(Replaced(text, "\\", "\\\\"), "\"", "\\\"") + '"';
}

// The plate grows with the name: about one letter's width of a bold face 0.2 high, and a margin.
constexpr float kPlateMargin = 0.2F;
constexpr float kLetterWidth = 0.12F;

/** Letters, not bytes: a UTF-8 name has bytes that continue a letter. */
std::size_t LettersIn(std::string_view text) {
  constexpr unsigned char kContinuationMask = 0xC0;
  constexpr unsigned char kContinuation = 0x80;
  return static_cast<std::size_t>(std::ranges::count_if(text, [](char each) {
    // In UTF-8 a continuation byte has 10 as its top bits. For é, bytes C3 A9, the mask gives C0
    // and 80, so only the first is counted.
    return (static_cast<unsigned char>(each) & kContinuationMask) != kContinuation;
  }));
}

}  // namespace

std::string DefaultAvatarTemplate(std::string_view url) {
  return "#VRML V2.0 utf8\n Inline { url " + Quoted(url) + "} \n";
}

std::string NameLabelTemplate(std::string_view name) {
  // The plate is a box 1 wide, so the scale is its width: a name of four letters gives 0.2 + 4 *
  // 0.12 = 0.68, and an empty one leaves the margin of 0.2.
  const float width = kPlateMargin + kLetterWidth * static_cast<float>(LettersIn(name));
  return "#VRML V2.0 utf8\n"
         "Transform { translation 0 0.45 0 children Billboard { children [\n" +
         Format(" Transform { scale %f 1 1 children Shape {\n", width) +
         "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0.1 0.14 0.22 } }\n"
         "  geometry Box { size 1 0.26 0.01 } } }\n"
         " Transform { translation 0 0 0.02 children Shape {\n"
         "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 1 1 } }\n"
         "  geometry Text { string " +
         Quoted(name) +
         "\n   fontStyle FontStyle { family \"SANS\" style \"BOLD\" size 0.2\n"
         "    justify [\"MIDDLE\" \"MIDDLE\"] } } } }\n"
         "] } }\n";
}

std::string SharedObjectTemplate(std::string_view name, std::string_view id, const ScenePose& pose) {
  const auto& [at, turn] = pose;
  return "#VRML V2.0 utf8\nSharedObject { name " + Quoted(name) + " id " + Quoted(id) +
         Format(" translation %f %f %f rotation %f %f %f %f", at.x, at.y, at.z, turn.x, turn.y, turn.z,
                turn.angle) +
         " children [ CullGroup { children[ LOD {}] }]}\n";
}

std::string SharedObjectInlineTemplate(std::string_view url) {
  return "#VRML V2.0 utf8\nInline { url " + Quoted(url) + " } \n";
}

}  // namespace korvo
