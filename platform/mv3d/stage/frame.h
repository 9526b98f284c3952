#pragma once

#include "platform/mv3d/shape/look.h"
#include "platform/mv3d/shape/mesh.h"

// The scene at one moment, flattened and in world coordinates. Drawing, picking and walking see nothing else.

namespace korvo::mv3d {

inline constexpr int kNone = -1;

struct Pose {
  Vec3 position;
  Quaternion orientation;
  bool operator==(const Pose&) const = default;
};

struct Camera {
  Pose pose;
  float fieldOfView = kPi / 4;  // across the shorter side
  int width = 800, height = 600;
  float reach = kInfinity;
  float nearLimit = 0.1f;

  /** Half the view's width and height, one unit ahead. */
  Vec2 Spread() const;
  Ray Through(int x, int y) const;
  bool Sees(const Sphere& sphere) const;
  bool operator==(const Camera&) const = default;
};

struct Light {
  Kind kind;
  Color color;
  float intensity, ambient;
  Vec3 direction = {}, location = {};
  Vec3 attenuation = {1, 0, 0};
  float radius = kInfinity, beamWidth = 0, cutOff = 0;
  int next = kNone;  // the directional light further out that shines on the same shapes
};

struct Placed {
  NodePtr node;
  Matrix place;
};

struct Drawn {
  Matrix place;
  MeshPtr mesh;
  LookPtr look;
  Sphere bounds = {};
  int light = kNone;     // the innermost directional light
  int sensors = kNone;   // in Frame::pointer_targets
  int collider = kNone;  // in Frame::colliders
  bool seen = true;      // false for a Collision's proxy
  bool obstacle = false;

  const std::shared_ptr<const Picture>& texture() const {
    return mesh->lettering ? mesh->lettering : look->texture;
  }
};

struct Frame {
  struct Hit {
    const Drawn* shape;
    float distance;
    Vec3 point, normal;
    Vec2 texturePoint;
  };
  struct Fog {
    Color color;
    float range;
    bool exponential;
  };
  /** The pointer sensors and the Anchor of one group. */
  struct PointerTargets {
    MFNode nodes;
    Matrix place;
  };
  enum class Purpose { kPointing, kStanding };

  Camera camera;
  bool headlight = true;
  std::optional<Fog> fog;
  Color sky;
  std::vector<Drawn> backdrop;  // around the origin, from back to front
  std::vector<Drawn> shapes;
  std::vector<Light> lights;
  std::vector<PointerTargets> pointerTargets;
  MFNode colliders;
  std::vector<Placed> regionSensors;
  std::vector<Placed> bindables;

  std::optional<Hit> Cast(const Ray& ray, Purpose purpose) const;
  const Matrix* PlaceOfBindable(const NodePtr& node) const;
};

}  // namespace korvo::mv3d
