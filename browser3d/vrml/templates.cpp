#include "browser3d/vrml/templates.h"

#include "platform/os/strings.h"

namespace korvo {
namespace {

std::string Quoted(std::string_view text) {
  return '"' + Replaced(Replaced(text, "\\", "\\\\"), "\"", "\\\"") + '"';
}

}  // namespace

std::string DefaultAvatarTemplate(std::string_view url) {
  return "#VRML V2.0 utf8\n Inline { url " + Quoted(url) + "} \n";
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
