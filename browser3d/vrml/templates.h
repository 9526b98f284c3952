#pragma once

#include <string>
#include <string_view>

#include "browser3d/vrml/pose.h"

// The VRML that the bridge adds to a world. Whatever text is put into it is escaped.

namespace korvo {

/** Shows and hides an avatar, takes its clicks and makes it glide. Its model goes into the LOD. */
inline constexpr std::string_view AvatarWrapperTemplate =
    "#VRML V2.0 utf8\n"
    "Switch { choice [ DEF TRANS Transform { children [ TouchSensor {},\n"
    "DEF TIME TimeSensor { enabled TRUE cycleInterval 0.7 },\n"
    "DEF POSPOLATOR PositionInterpolator { key [ 0 0.5 1] keyValue [0 0 0, 0 0 0, 0 0 0] },\n"
    "DEF ORIPOLATOR OrientationInterpolator { key [ 0  0.5 1] keyValue [0 1 0 0, 0 1 0 0, 0 1 0 0] },\n"
    "CullGroup { children[ LOD {}] }\n"
    "] } ]\n"
    " whichChoice 0 }\n"
    "ROUTE TIME.fraction_changed TO POSPOLATOR.set_fraction \n"
    " ROUTE POSPOLATOR.value_changed TO TRANS.set_translation \n"
    " ROUTE ORIPOLATOR.value_changed TO TRANS.set_rotation \n";

/** The children of the wrapper's Transform. */
enum WrapperChild { kWrapperTouch, kWrapperTime, kWrapperPositions, kWrapperOrientations, kWrapperCullGroup };

inline constexpr std::string_view AvatarInlineTemplate = "#VRML V2.0 utf8\n Inline {} \n";
inline constexpr std::string_view EmptyGroupTemplate = "#VRML V2.0 utf8\n Group{ }\n";

std::string DefaultAvatarTemplate(std::string_view url);
/** The member's name above the default avatar, which all members share; it turns to the viewer. */
std::string NameLabelTemplate(std::string_view name);
/** An instance of the world's own SharedObject PROTO. Its model goes into the LOD. */
std::string SharedObjectTemplate(std::string_view name, std::string_view id, const ScenePose& pose);
std::string SharedObjectInlineTemplate(std::string_view url);

}  // namespace korvo
