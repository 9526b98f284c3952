/*
 * Holds the built-in node types as a table of short declarations and turns them into NodeType
 * objects. On the first lookup BuiltinType has DeclareBuiltins walk the table, join each row's own
 * fields with the group of fields it shares with similar nodes, and pass the text to DeclareType,
 * which reads it with the same Lexer that knows the syntax of field values. Later lookups only
 * search the finished map, so the types are parsed once and shared by everyone who asks for the
 * same name.
 */
#include "platform/mv3d/parse/builtin_types.h"

#include <map>

#include "platform/mv3d/parse/lexer.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {
namespace {

// The shared texts, this one included, are appended directly to a row's own fields. The line break
// at their start is therefore needed: without it the last value of a row and the first keyword
// here would run together, as in "0 1 0eventIn". Fields that hold nodes, such as children, are
// written without a value, since DeclareType does not read one for them and would take a "[]" for
// the next access keyword.
constexpr std::string_view kGrouping = R"(
    eventIn MFNode addChildren, eventIn MFNode removeChildren, exposedField MFNode children,
    field SFVec3f bboxCenter 0 0 0, field SFVec3f bboxSize -1 -1 -1)";
// Shared by Background, Fog, NavigationInfo and Viewpoint. Both entries are events, so neither has
// an initial value.
constexpr std::string_view kBinding = R"(
    eventIn SFBool set_bind, eventOut SFBool isBound)";
// Shared by the three lights. Location, radius and direction stay in the rows, because a
// DirectionalLight has no location or radius and a PointLight has no direction.
constexpr std::string_view kLight = R"(
    exposedField SFFloat ambientIntensity 0, exposedField SFColor color 1 1 1,
    exposedField SFFloat intensity 1, exposedField SFBool on TRUE)";
// Shared by the cylinder, plane and sphere sensors. Their offset is not here because its type
// differs: SFFloat, SFVec3f and SFRotation. TouchSensor declares its own enabled and isActive, as
// it has neither autoOffset nor trackPoint_changed.
constexpr std::string_view kDragging = R"(
    exposedField SFBool autoOffset TRUE, exposedField SFBool enabled TRUE, eventOut SFBool isActive,
    eventOut SFVec3f trackPoint_changed)";
// Shared by ProximitySensor, which adds a position and an orientation, and VisibilitySensor, which
// adds nothing.
constexpr std::string_view kRegion = R"(
    exposedField SFVec3f center 0 0 0, exposedField SFVec3f size 0 0 0,
    exposedField SFBool enabled TRUE, eventOut SFBool isActive, eventOut SFTime enterTime,
    eventOut SFTime exitTime)";
// Shared by the six interpolators. Each row adds keyValue and value_changed in its own types, and
// the behaviour finds all of these fields by name, so a name changed here or in a row must be
// changed there too.
constexpr std::string_view kKeys = R"(
    eventIn SFFloat set_fraction, exposedField MFFloat key [])";
// Shared by ImageTexture and PixelTexture.
constexpr std::string_view kRepeat = R"(
    field SFBool repeatS TRUE, field SFBool repeatT TRUE)";
// Shared by ElevationGrid and IndexedFaceSet. Extrusion repeats ccw, creaseAngle and solid in its
// own row, because it takes no colours, normals or texture coordinates from other nodes.
constexpr std::string_view kSurface = R"(
    exposedField SFNode color, exposedField SFNode normal, exposedField SFNode texCoord,
    field SFBool ccw TRUE, field SFBool colorPerVertex TRUE, field SFFloat creaseAngle 0,
    field SFBool normalPerVertex TRUE, field SFBool solid TRUE)";

// One row of the table. Its members only view string literals, which last as long as the program,
// so rows need no storage of their own and can be constexpr.
struct Builtin {
  // Serves both as the key for lookups and as the name of the type, and must be unique: a second
  // row of the same name would replace the first in the map.
  std::string_view name;
  // Not unique: Group and CullGroup have the same kind, and so do all the interpolators. Code that
  // must tell such nodes apart has to compare the type's name, as the interpolator does for
  // normals.
  Kind kind;
  // One of the texts above, or empty when the node shares no group of fields.
  std::string_view sharedFields;
  // These come first in the finished type, ahead of the shared ones. Both texts are parsed as one,
  // so a row may be empty here, as Group is.
  std::string_view ownFields;
};

// A field that the standard pairs with a set_ event is an exposedField here.
constexpr Builtin kBuiltins[] = {
    {"Anchor", Kind::kAnchor, kGrouping, R"(
        exposedField SFString description "", exposedField MFString parameter [],
        exposedField MFString url [])"},
    {"Appearance", Kind::kData, "", R"(
        exposedField SFNode material, exposedField SFNode texture, exposedField SFNode textureTransform)"},
    {"Background", Kind::kBackground, kBinding, R"(
        exposedField MFFloat groundAngle [], exposedField MFColor groundColor [],
        exposedField MFFloat skyAngle [], exposedField MFColor skyColor 0 0 0,
        exposedField MFString backUrl [], exposedField MFString bottomUrl [],
        exposedField MFString frontUrl [], exposedField MFString leftUrl [],
        exposedField MFString rightUrl [], exposedField MFString topUrl [])"},
    {"Billboard", Kind::kBillboard, kGrouping, R"(
        exposedField SFVec3f axisOfRotation 0 1 0)"},
    {"Box", Kind::kBox, "", R"(
        field SFVec3f size 2 2 2)"},
    {"Collision", Kind::kCollision, kGrouping, R"(
        exposedField SFBool collide TRUE, field SFNode proxy, eventOut SFTime collideTime)"},
    {"Color", Kind::kData, "", R"(
        exposedField MFColor color [])"},
    {"ColorInterpolator", Kind::kInterpolator, kKeys, R"(
        exposedField MFColor keyValue [], eventOut SFColor value_changed)"},
    {"Cone", Kind::kCone, "", R"(
        field SFFloat bottomRadius 1, field SFFloat height 2, field SFBool side TRUE,
        field SFBool bottom TRUE)"},
    {"Coordinate", Kind::kData, "", R"(
        exposedField MFVec3f point [])"},
    {"CoordinateInterpolator", Kind::kInterpolator, kKeys, R"(
        exposedField MFVec3f keyValue [], eventOut MFVec3f value_changed)"},
    {"CullGroup", Kind::kGroup, kGrouping, ""},
    {"Cylinder", Kind::kCylinder, "", R"(
        field SFBool bottom TRUE, field SFFloat height 2, field SFFloat radius 1, field SFBool side TRUE,
        field SFBool top TRUE)"},
    {"CylinderSensor", Kind::kCylinderSensor, kDragging, R"(
        exposedField SFFloat diskAngle 0.262, exposedField SFFloat maxAngle -1,
        exposedField SFFloat minAngle 0, exposedField SFFloat offset 0,
        eventOut SFRotation rotation_changed)"},
    {"DirectionalLight", Kind::kDirectionalLight, kLight, R"(
        exposedField SFVec3f direction 0 0 -1)"},
    {"ElevationGrid", Kind::kElevationGrid, kSurface, R"(
        exposedField MFFloat height [], field SFInt32 xDimension 0, field SFFloat xSpacing 1,
        field SFInt32 zDimension 0, field SFFloat zSpacing 1)"},
    {"Extrusion", Kind::kExtrusion, "", R"(
        exposedField MFVec2f crossSection [1 1, 1 -1, -1 -1, -1 1, 1 1],
        exposedField MFRotation orientation 0 0 1 0, exposedField MFVec2f scale 1 1,
        exposedField MFVec3f spine [0 0 0, 0 1 0], field SFBool beginCap TRUE, field SFBool ccw TRUE,
        field SFBool convex TRUE, field SFFloat creaseAngle 0, field SFBool endCap TRUE,
        field SFBool solid TRUE)"},
    {"Fog", Kind::kFog, kBinding, R"(
        exposedField SFColor color 1 1 1, exposedField SFString fogType "LINEAR",
        exposedField SFFloat visibilityRange 0)"},
    {"FontStyle", Kind::kData, "", R"(
        field MFString family "SERIF", field SFBool horizontal TRUE, field MFString justify "BEGIN",
        field SFString language "", field SFBool leftToRight TRUE, field SFFloat size 1,
        field SFFloat spacing 1, field SFString style "PLAIN", field SFBool topToBottom TRUE)"},
    {"Group", Kind::kGroup, kGrouping, ""},
    {"ImageTexture", Kind::kImageTexture, kRepeat, R"(
        exposedField MFString url [])"},
    {"IndexedFaceSet", Kind::kIndexedFaceSet, kSurface, R"(
        exposedField SFNode coord, exposedField MFInt32 colorIndex [], exposedField MFInt32 coordIndex [],
        exposedField MFInt32 normalIndex [], exposedField MFInt32 texCoordIndex [],
        field SFBool convex TRUE)"},
    {"IndexedLineSet", Kind::kIndexedLineSet, "", R"(
        exposedField SFNode color, exposedField SFNode coord, exposedField MFInt32 colorIndex [],
        exposedField MFInt32 coordIndex [], field SFBool colorPerVertex TRUE)"},
    {"Inline", Kind::kInline, "", R"(
        exposedField MFString url [], field SFVec3f bboxCenter 0 0 0, field SFVec3f bboxSize -1 -1 -1,
        eventOut MFNode children_changed, eventOut SFBool isLoaded)"},
    {"LOD", Kind::kLod, "", R"(
        exposedField MFNode level, exposedField MFFloat range [], field SFVec3f center 0 0 0)"},
    {"Material", Kind::kData, "", R"(
        exposedField SFFloat ambientIntensity 0.2, exposedField SFColor diffuseColor 0.8 0.8 0.8,
        exposedField SFColor emissiveColor 0 0 0, exposedField SFFloat shininess 0.2,
        exposedField SFColor specularColor 0 0 0, exposedField SFFloat transparency 0)"},
    {"NavigationInfo", Kind::kNavigationInfo, kBinding, R"(
        exposedField MFFloat avatarSize [0.25 1.6 0.75], exposedField SFBool headlight TRUE,
        exposedField SFFloat speed 1, exposedField MFString type ["WALK" "ANY"],
        exposedField SFFloat visibilityLimit 0)"},
    {"Normal", Kind::kData, "", R"(
        exposedField MFVec3f vector [])"},
    {"NormalInterpolator", Kind::kInterpolator, kKeys, R"(
        exposedField MFVec3f keyValue [], eventOut MFVec3f value_changed)"},
    {"OrientationInterpolator", Kind::kInterpolator, kKeys, R"(
        exposedField MFRotation keyValue [], eventOut SFRotation value_changed)"},
    {"PixelTexture", Kind::kPixelTexture, kRepeat, R"(
        exposedField SFImage image 0 0 0)"},
    {"PlaneSensor", Kind::kPlaneSensor, kDragging, R"(
        exposedField SFVec2f maxPosition -1 -1, exposedField SFVec2f minPosition 0 0,
        exposedField SFVec3f offset 0 0 0, eventOut SFVec3f translation_changed)"},
    {"PointLight", Kind::kPointLight, kLight, R"(
        exposedField SFVec3f attenuation 1 0 0, exposedField SFVec3f location 0 0 0,
        exposedField SFFloat radius 100)"},
    {"PointSet", Kind::kPointSet, "", R"(
        exposedField SFNode color, exposedField SFNode coord)"},
    {"PositionInterpolator", Kind::kInterpolator, kKeys, R"(
        exposedField MFVec3f keyValue [], eventOut SFVec3f value_changed)"},
    {"ProximitySensor", Kind::kProximitySensor, kRegion, R"(
        eventOut SFVec3f position_changed, eventOut SFRotation orientation_changed)"},
    {"ScalarInterpolator", Kind::kInterpolator, kKeys, R"(
        exposedField MFFloat keyValue [], eventOut SFFloat value_changed)"},
    {"Script", Kind::kScript, "", R"(
        exposedField MFString url [], field SFBool directOutput FALSE, field SFBool mustEvaluate FALSE)"},
    {"Shape", Kind::kShape, "", R"(
        exposedField SFNode appearance, exposedField SFNode geometry)"},
    {"Sphere", Kind::kSphere, "", R"(
        field SFFloat radius 1)"},
    {"SphereSensor", Kind::kSphereSensor, kDragging, R"(
        exposedField SFRotation offset 0 1 0 0, eventOut SFRotation rotation_changed)"},
    {"SpotLight", Kind::kSpotLight, kLight, R"(
        exposedField SFVec3f attenuation 1 0 0, exposedField SFFloat beamWidth 1.570796,
        exposedField SFFloat cutOffAngle 0.785398, exposedField SFVec3f direction 0 0 -1,
        exposedField SFVec3f location 0 0 0, exposedField SFFloat radius 100)"},
    {"Switch", Kind::kSwitch, "", R"(
        exposedField MFNode choice, exposedField SFInt32 whichChoice -1)"},
    {"Text", Kind::kText, "", R"(
        exposedField MFString string [], exposedField SFNode fontStyle, exposedField MFFloat length [],
        exposedField SFFloat maxExtent 0)"},
    {"TextureCoordinate", Kind::kData, "", R"(
        exposedField MFVec2f point [])"},
    {"TextureTransform", Kind::kData, "", R"(
        exposedField SFVec2f center 0 0, exposedField SFFloat rotation 0, exposedField SFVec2f scale 1 1,
        exposedField SFVec2f translation 0 0)"},
    {"TimeSensor", Kind::kTimeSensor, "", R"(
        exposedField SFTime cycleInterval 1, exposedField SFBool enabled TRUE,
        exposedField SFBool loop FALSE, exposedField SFTime startTime 0, exposedField SFTime stopTime 0,
        eventOut SFTime cycleTime, eventOut SFFloat fraction_changed, eventOut SFBool isActive,
        eventOut SFTime time)"},
    {"TouchSensor", Kind::kTouchSensor, "", R"(
        exposedField SFBool enabled TRUE, eventOut SFVec3f hitNormal_changed,
        eventOut SFVec3f hitPoint_changed, eventOut SFVec2f hitTexCoord_changed, eventOut SFBool isActive,
        eventOut SFBool isOver, eventOut SFTime touchTime)"},
    {"Transform", Kind::kTransform, kGrouping, R"(
        exposedField SFVec3f center 0 0 0, exposedField SFRotation rotation 0 0 1 0,
        exposedField SFVec3f scale 1 1 1, exposedField SFRotation scaleOrientation 0 0 1 0,
        exposedField SFVec3f translation 0 0 0)"},
    {"Viewpoint", Kind::kViewpoint, kBinding, R"(
        exposedField SFFloat fieldOfView 0.785398, exposedField SFBool jump TRUE,
        exposedField SFRotation orientation 0 0 1 0, exposedField SFVec3f position 0 0 10,
        field SFString description "", eventOut SFTime bindTime)"},
    {"VisibilitySensor", Kind::kVisibilitySensor, kRegion, ""},
    {"WorldInfo", Kind::kInert, "", R"(
        field MFString info [], field SFString title "")"},
};

// The keys of the map are views of the names in kBuiltins, not copies, which works because the
// table is never destroyed while the map is in use.
std::map<std::string_view, NodeTypePtr> DeclareBuiltins() {
  std::map<std::string_view, NodeTypePtr> types;
  for (const Builtin& row : kBuiltins) {
    // For Fog this gives color, fogType and visibilityRange, followed by set_bind and isBound. The
    // joined string is a temporary that lives until DeclareType returns, which is long enough
    // because the type keeps copies of the names and values.
    types[row.name] = DeclareType(row.name, row.kind, std::string(row.ownFields).append(row.sharedFields));
  }
  return types;
}

}  // namespace

NodeTypePtr BuiltinType(std::string_view name) {
  // Built by the first caller. The language makes this initialisation happen once even if several
  // threads arrive together, and the map is only read afterwards.
  static const std::map<std::string_view, NodeTypePtr> kTypes = DeclareBuiltins();
  const auto found = kTypes.find(name);
  // Null tells the caller that the name is not built in. The match is exact, so "group" does not
  // find Group.
  return found == kTypes.end() ? nullptr : found->second;
}

// Reads declarations until the text ends, each one an access keyword, a type, a name and, where
// one is due, a value: "field SFFloat radius 1" becomes a single field that starts at 1. Commas
// count as blanks to the lexer, so they may separate declarations but are not required.
NodeTypePtr DeclareType(std::string_view name, Kind kind, std::string_view fields) {
  NodeType type{std::string(name), kind, {}};
  for (Lexer in(fields); !in.AtEnd();) {
    // Every call of Name consumes a word, so access, type and name must be read in this order. The
    // keyword has to be one of the four that AccessNamed knows; for any other, value() throws.
    const Access access = AccessNamed(in.Name()).value();
    const FieldType fieldType = FieldTypeNamed(in.Name());
    // The field starts with the default of its type, which is what remains when no value is read.
    // The reference is good only until the next field is added, as the list may then move.
    FieldDecl& field =
        type.fields.emplace_back(FieldDecl{std::string(in.Name()), access, DefaultValue(fieldType)});
    // Events have no value to read. A list may be written without brackets when it has one
    // element: "skyColor 0 0 0" gives a list of one colour, while the crossSection of Extrusion
    // gives five points.
    if (field.has_value() && !HoldsNodes(fieldType)) field.initial = in.Read(fieldType);
  }
  // The type is const from here on, so the many holders of the pointer can share it without one
  // changing it for the others.
  return std::make_shared<const NodeType>(std::move(type));
}

// Matches the whole keyword and its case, and leaves it to the caller to decide what another word
// means.
std::optional<Access> AccessNamed(std::string_view keyword) {
  if (keyword == "field") return Access::kField;
  if (keyword == "exposedField") return Access::kExposedField;
  if (keyword == "eventIn") return Access::kEventIn;
  if (keyword == "eventOut") return Access::kEventOut;
  return std::nullopt;
}

}  // namespace korvo::mv3d
