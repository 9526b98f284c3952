/*
 * Flattens the scene graph into a Frame: shapes, lights, sensors, colliders and bindables, with
 * their places in the world. A Surveyor goes down from the roots and hands each level a copy of
 * its Context, whose indices point into the lists of the frame. NodesBelow says which children a
 * group has for this viewer and where they are. The world is surveyed first, then each added node
 * under the light that the world's roots give.
 */
#include "platform/mv3d/stage/survey.h"

#include "platform/mv3d/shape/geometry.h"

namespace korvo::mv3d {
namespace {

/** What a node inherits from the groups above it. */
struct Context {
  Matrix place;
  // Indices into the frame's lists, or kNone. `light` is the head of a chain linked by
  // Light::next, `sensors` an entry of pointerTargets, `collider` the nearest Collision above.
  int light = kNone, sensors = kNone, collider = kNone;
  int depth = 0;
  // The two part ways at a Collision with a proxy: the proxy is an obstacle that is not seen, the
  // children are seen but are no obstacle.
  bool seen = true, obstacle = true;
};

// Read from right to left: the center goes to the origin, the scaling axes are turned upright, the
// scale applies, and the last matrix turns back, rotates and moves in one. With a scale of 2 about
// the center (1, 0, 0) and nothing else, (1, 0, 0) stays and (2, 0, 0) goes to (3, 0, 0).
Matrix MatrixOf(const SceneNode& transform) {
  const Vec3 center = transform.Get<Vec3>("center");
  const Quaternion axes = Quaternion::Of(transform.Get<Rotation>("scaleOrientation"));
  return Matrix::Of(Quaternion::Of(transform.Get<Rotation>("rotation")) * axes,
                    transform.Get<Vec3>("translation") + center) *
         Matrix::Scale(transform.Get<Vec3>("scale")) * Matrix::Of(axes.Inverse()) * Matrix::Shift(-center);
}

Matrix FacingTheViewer(const SceneNode& billboard, const Matrix& place, const Pose& viewer) {
  const Matrix inverse = place.Inverse();
  // Reckoned in the billboard's own space, as the result is applied below `place`. A viewer
  // standing right at its origin gives no direction, so the z axis stands in.
  const Vec3 toward = Normalized(inverse.Point(viewer.position), {0, 0, 1});
  const Vec3 axis = Normalized(billboard.Get<Vec3>("axisOfRotation"));
  // Without an axis the billboard faces the viewer fully and takes over the viewer's up, so it
  // also tilts along. The other branch turns about the axis alone.
  if (axis == Vec3{}) {
    const Vec3 right = Normalized(Cross(inverse.Direction(viewer.orientation.Turn(kUp)), toward), {1, 0, 0});
    return {right, Cross(toward, right), toward, {}};
  }
  // `front` is the z axis without its share along the axis, and atan2 gives the signed angle from
  // it to the viewer. For a y axis and a viewer toward +x that is atan2(1, 0), a quarter turn. A
  // viewer exactly on the axis gives atan2(0, 0), no turn.
  const Vec3 front = Vec3{0, 0, 1} - axis * axis.z;
  return Matrix::Of(Quaternion::About(axis, std::atan2(Dot(Cross(front, toward), axis), Dot(front, toward))));
}

/** What a Transform does to its children, kept until it changes. */
const Matrix& TransformMatrix(SceneNode& transform) {
  return transform.Keep([&] { return MatrixOf(transform); });
}

/** The level that an LOD at `place` shows to an eye at `eye`. */
std::ptrdiff_t LevelSeen(const SceneNode& lod, const Matrix& place, Vec3 eye) {
  // Within a group that flattens space there is no distance to the eye: the first level stands.
  if (!place.IsRegular()) return 0;
  const MFNode& levels = lod.Get<MFNode>("level");
  const MFFloat& ranges = lod.Get<MFFloat>("range");
  const float distance = Length(place.Inverse().Point(eye) - lod.Get<Vec3>("center"));
  // Ranges of 10 and 50 with three levels give level 0 below 10, level 1 from 10 on and level 2
  // from 50 on. Ranges without a level to match are ignored. The distance is measured in the LOD's
  // own space, so scaling above it counts.
  std::ptrdiff_t level = 0;
  while (level + 1 < std::ssize(levels) && level < std::ssize(ranges) && distance >= ranges[level]) ++level;
  return level;
}

Light LightOf(const SceneNode& node, const Matrix& place) {
  Light light{node.kind(), Clamped(node.Get<Color>("color")), Share(node.Get<float>("intensity")),
              Share(node.Get<float>("ambientIntensity"))};
  if (node.kind() != Kind::kPointLight)
    light.direction = Normalized(place.Direction(node.Get<Vec3>("direction")), kAhead);
  if (node.kind() == Kind::kDirectionalLight) return light;
  light.location = place.Point(node.Get<Vec3>("location"));
  // Under an uneven scale the largest factor counts, so that the light reaches at least as far as
  // it would in any direction.
  light.radius = node.Get<float>("radius") * place.LargestScale();
  const Vec3 fading = node.Get<Vec3>("attenuation");
  light.attenuation = {std::max(fading.x, 0.f), std::max(fading.y, 0.f), std::max(fading.z, 0.f)};
  // All zeros would leave nothing to divide by, so they stand for a light that does not fade.
  if (light.attenuation == Vec3{}) light.attenuation.x = 1;
  if (node.kind() == Kind::kSpotLight) {
    light.cutOff = std::clamp(node.Get<float>("cutOffAngle"), 0.f, kPi / 2);
    light.beamWidth = std::clamp(node.Get<float>("beamWidth"), 0.f, kPi / 2);
  }
  return light;
}

class Surveyor {
 public:
  explicit Surveyor(Frame& frame) : frame_(frame) {}

  // Sets the allowance and does not add to it: what one part leaves over is not passed on to the
  // next.
  void Grant(const Allowance& allowance) {
    visitsLeft_ = allowance.visits;
    trianglesLeft_ = allowance.triangles;
  }

  /** Returns the context with what the children give to each other: their lights and their sensors. */
  Context VisitChildren(std::span<const NodePtr> children, Context context, SceneNode* anchor = nullptr) {
    if (++context.depth > kMaxNesting || visitsLeft_ <= 0) return context;
    // The whole row is paid for before any child is entered. With 4 visits left, the first 4 of 10
    // children are visited, and nothing below them is.
    children = children.first(std::min<std::size_t>(children.size(), visitsLeft_));
    visitsLeft_ -= static_cast<int>(children.size());

    MFNode targets;
    if (anchor && !anchor->guest()) targets.push_back(anchor->shared_from_this());
    // Lights and sensors are gathered in a pass of their own, because they also hold for siblings
    // that come before them.
    for (const NodePtr& child : children) {
      SceneNode* const node = Inside(child).Resolved();
      if (!node) continue;
      if (IsPointerSensor(node->kind()) && node->Get<bool>("enabled"))
        targets.push_back(node->shared_from_this());
      if (node->kind() == Kind::kDirectionalLight && node->Get<bool>("on")) {
        // The new light points to the one that held so far, so a shape finds its own group's
        // lights first and those of the groups above after them.
        frame_.lights.emplace_back(LightOf(*node, context.place)).next = context.light;
        context.light = static_cast<int>(frame_.lights.size()) - 1;
      }
    }
    if (!targets.empty()) {
      // Replaces the entry inherited from above: a shape refers to the nearest group that has
      // pointer targets.
      context.sensors = static_cast<int>(frame_.pointerTargets.size());
      frame_.pointerTargets.push_back({std::move(targets), context.place});
    }
    for (const NodePtr& child : children) {
      if (SceneNode* const node = Inside(child).Resolved()) Visit(*node, context);
    }
    return context;
  }

 private:
  void Visit(SceneNode& node, const Context& context) {
    switch (node.kind()) {
      case Kind::kShape: return AddShape(node, context);
      case Kind::kCollision: return VisitCollision(node, context);
      case Kind::kPointLight:
      case Kind::kSpotLight:
        // These lights are not tied to their group by the chain, so those of guests are left out.
        // A guest's DirectionalLight stays within its group and is let in.
        if (!node.guest() && node.Get<bool>("on")) frame_.lights.push_back(LightOf(node, context.place));
        break;
      case Kind::kProximitySensor:
      case Kind::kVisibilitySensor:
        if (node.Get<bool>("enabled"))
          frame_.regionSensors.push_back({node.shared_from_this(), context.place});
        break;
      default:
        // A guest's Viewpoints and other bindables never get into the frame, so NamedViewpoints
        // does not list them.
        if (IsBindable(node.kind()) && !node.guest())
          frame_.bindables.push_back({node.shared_from_this(), context.place});
        VisitBelow(node, context);
    }
  }

  void VisitBelow(SceneNode& node, Context context) {
    const Below below = NodesBelow(node, context.place, frame_.camera.pose, Below::kShown);
    // A group scaled to nothing in some direction ends the walk, along with everything below it.
    if (!below.place.IsRegular()) return;
    context.place = below.place;
    VisitChildren(below.nodes, context, node.kind() == Kind::kAnchor ? &node : nullptr);
  }

  void VisitCollision(SceneNode& collision, Context context) {
    // Once switched off, collision stays off further down: an inner Collision with collide TRUE
    // cannot bring it back.
    context.obstacle &= collision.Get<bool>("collide");
    context.collider = static_cast<int>(frame_.colliders.size());
    frame_.colliders.push_back(collision.shared_from_this());
    if (const NodePtr& proxy = collision.Get<NodePtr>("proxy"); proxy && context.obstacle) {
      Context unseen = context;
      unseen.seen = false;
      VisitChildren({&proxy, 1}, unseen);
      context.obstacle = false;
    }
    VisitBelow(collision, context);
  }

  void AddShape(const SceneNode& shape, const Context& context) {
    SceneNode* const geometry = shape.Child("geometry");
    if (!geometry) return;
    const float nearness =
        context.place.LargestScale() / Length(context.place.origin - frame_.camera.pose.position);
    MeshPtr mesh = MeshOf(*geometry, nearness, trianglesLeft_);
    if (!mesh) return;
    const Sphere bounds = mesh->bounds.Through(context.place);
    // A shape whose bounds overflow is left out. Walker::Orbit averages the centers of the frame's
    // shapes, and one that is not finite would spoil the result.
    if (!IsFinite(bounds.center) || !std::isfinite(bounds.radius)) return;
    const bool obstacle = context.obstacle && !shape.guest() && !mesh->lettering;
    frame_.shapes.push_back({context.place, std::move(mesh), LookOf(shape), bounds, context.light,
                             context.sensors, context.collider, context.seen, obstacle});
  }

  Frame& frame_;
  int visitsLeft_ = 0;
  std::size_t trianglesLeft_ = 0;
};

}  // namespace

Below NodesBelow(SceneNode& node, const Matrix& place, const Pose& viewer, Below::Choices choices) {
  const auto one = [&](const MFNode& nodes, std::ptrdiff_t index) -> Below {
    // With kAll the choice does not matter. Otherwise an index outside the list, such as a
    // whichChoice of -1, gives no nodes.
    if (choices == Below::kAll) return {nodes, place};
    if (index < 0 || index >= std::ssize(nodes)) return {{}, place};
    return {std::span(&nodes[index], 1), place};
  };
  switch (node.kind()) {
    case Kind::kTransform: return {node.Get<MFNode>("children"), place * TransformMatrix(node)};
    case Kind::kBillboard:
      return {node.Get<MFNode>("children"), place * FacingTheViewer(node, place, viewer)};
    case Kind::kGroup:
    case Kind::kAnchor:
    case Kind::kCollision: return {node.Get<MFNode>("children"), place};
    case Kind::kInline: return {node.Get<MFNode>("children_changed"), place};
    case Kind::kSwitch: return one(node.Get<MFNode>("choice"), node.Get<std::int32_t>("whichChoice"));
    case Kind::kLod: return one(node.Get<MFNode>("level"), LevelSeen(node, place, viewer.position));
    default: return {{}, place};
  }
}

Frame Survey(const MFNode& world, const MFNode& added, const Camera& camera) {
  Frame frame{.camera = camera};
  Surveyor surveyor(frame);
  surveyor.Grant(kWorldAllowance);
  // Just the light is taken over, so added nodes are lit by the DirectionalLights among the
  // world's roots, while depth, sensors and colliders start anew.
  const Context litByTheWorld{.light = surveyor.VisitChildren(world, {}).light};
  for (const NodePtr& node : added) {
    // Granted for each node, so that an extravagant one uses up its own allowance and not its
    // neighbours'.
    surveyor.Grant(Inside(node).origin()->realm->allowance());
    surveyor.VisitChildren({&node, 1}, litByTheWorld);
  }
  return frame;
}

}  // namespace korvo::mv3d
