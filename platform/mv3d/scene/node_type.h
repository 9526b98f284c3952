#pragma once

#include <string_view>

#include "platform/mv3d/value.h"

namespace korvo::mv3d {

/** What a node does. Types that differ in name only share a kind. */
enum class Kind {
  kInert,
  kData,  // read by the node that holds it
  kPrototype,
  // Groups
  kAnchor,
  kBillboard,
  kCollision,
  kGroup,
  kInline,
  kLod,
  kSwitch,
  kTransform,
  // What is drawn
  kShape,
  kBox,
  kCone,
  kCylinder,
  kElevationGrid,
  kExtrusion,
  kIndexedFaceSet,
  kIndexedLineSet,
  kPointSet,
  kSphere,
  kText,
  kImageTexture,
  kPixelTexture,
  kDirectionalLight,
  kPointLight,
  kSpotLight,
  // Bindable nodes
  kBackground,
  kFog,
  kNavigationInfo,
  kViewpoint,
  // Sensors
  kCylinderSensor,
  kPlaneSensor,
  kSphereSensor,
  kTouchSensor,
  kProximitySensor,
  kVisibilitySensor,
  // What only makes events
  kTimeSensor,
  kInterpolator,
  kScript,
};

inline bool IsBindable(Kind kind) { return kind >= Kind::kBackground && kind <= Kind::kViewpoint; }
inline bool IsPointerSensor(Kind kind) { return kind >= Kind::kCylinderSensor && kind <= Kind::kTouchSensor; }
/** Whether a change to such a node can change what is seen or sensed. */
inline bool ShapesTheScene(Kind kind) {
  return kind != Kind::kInert && kind != Kind::kPrototype && kind < Kind::kTimeSensor;
}

enum class Access { kField, kExposedField, kEventIn, kEventOut };

struct FieldDecl {
  std::string name;
  Access access;
  Value initial;  // empty for nodes; a PROTO keeps those as templates

  FieldType type() const { return TypeOf(initial); }
  bool has_value() const { return access == Access::kField || access == Access::kExposedField; }
  bool receives() const { return access == Access::kEventIn || access == Access::kExposedField; }
  bool sends() const { return access == Access::kEventOut || access == Access::kExposedField; }
};

inline constexpr int kNoField = -1;

/** The interface of a built-in node type, a PROTO or one Script. The look-ups give an index or kNoField. */
struct NodeType {
  std::string name;
  Kind kind = Kind::kInert;
  std::vector<FieldDecl> fields;

  int Find(std::string_view field) const;
  int FindEventIn(std::string_view event) const;
  int FindEventOut(std::string_view event) const;
};

using NodeTypePtr = std::shared_ptr<const NodeType>;

}  // namespace korvo::mv3d
