/*
 * Moves the user's eye through the world. Step eases velocity_ and turning_ toward the wish, turns
 * and shifts the pose, keeps it out of obstacles and on foot brings it to eye height above the
 * ground; it returns the Collision nodes that were struck. velocity_ is in the eye's own axes,
 * where ahead is -z. Push, JumpTo and Carry act between steps.
 */
#include "platform/mv3d/stage/walker.h"

#include <utility>

namespace korvo::mv3d {
namespace {

constexpr float kPace = 3;         // metres a second, at a NavigationInfo's speed of 1
constexpr float kTurnRate = 1.6f;  // radians a second
constexpr float kAgility = 12;     // how quickly speeds and the eye's height follow, a second
constexpr float kStepLength = 0.6f;
constexpr float kGravity = 9.8f;
constexpr float kSteepestLook = 1.4f;
constexpr float kAtRest = 0.01f;
constexpr int kMaxStrides = 32;

float Ease(float seconds) { return 1 - std::exp(-kAgility * seconds); }

float Approach(float value, float goal, float seconds) {
  const float next = std::lerp(value, goal, Ease(seconds));
  // Easing alone would creep toward the goal, and the exact comparisons with zero in Step and Turn
  // need it to arrive.
  return std::abs(next - goal) < kAtRest ? goal : next;
}

Vec3 NearestOnEdge(Vec3 p, Vec3 a, Vec3 b) {
  const float lengthSquared = Dot(b - a, b - a);
  // An edge without length would divide by zero; its one point is the answer.
  return lengthSquared > 0 ? a + (b - a) * std::clamp(Dot(p - a, b - a) / lengthSquared, 0.f, 1.f) : a;
}

Vec3 NearestOnTriangle(Vec3 p, const Mesh::Triangle& t) {
  const Vec3 normal = Normalized(Cross(t[1] - t[0], t[2] - t[0]));
  // A triangle without area has no normal, so just its edges count.
  bool above = normal != Vec3{};
  Vec3 nearest = t[0];
  for (int i = 0; i < 3; ++i) {
    const Vec3 a = t[i], b = t[(i + 1) % 3], candidate = NearestOnEdge(p, a, b);
    // Holds for all three edges exactly when the point projects into the triangle, on whichever
    // side of it. Then the foot of the perpendicular is nearest, otherwise a point on an edge.
    above &= Dot(Cross(b - a, p - a), normal) >= 0;
    if (Length(candidate - p) < Length(nearest - p)) nearest = candidate;
  }
  return above ? p - normal * Dot(p - t[0], normal) : nearest;
}

/** The body is a column of balls from the eye down to where a step could no longer be climbed. */
MFFloat BallDepths(float eyeHeight, const Build& build) {
  constexpr int kMaxBalls = 6;
  // An eye height of 1.6, a step of 0.75 and a radius of 0.25 give a lowest depth of 0.6 and balls
  // at 0, 0.2, 0.4 and 0.6. An eye height of 0 leaves the ball at the eye alone.
  const float lowest = eyeHeight - build.stepHeight - build.radius;
  MFFloat depths{0};
  const int more = static_cast<int>(std::clamp<float>(std::ceil(lowest / build.radius), 0, kMaxBalls));
  for (int i = 1; i <= more; ++i) depths.push_back(lowest * static_cast<float>(i) / static_cast<float>(more));
  return depths;
}

/** How far below the eye the ground is. It is found also when the eye lies right on it. */
std::optional<float> GroundBelow(Vec3 eye, const Frame& frame, const Build& build) {
  const auto hit = frame.Cast({eye + kUp * (build.radius / 2), -kUp}, Frame::Purpose::kStanding);
  return hit ? std::optional(eye.y - hit->point.y) : std::nullopt;
}

/** How a ball must move to be clear of a triangle. On foot that is never up or down. */
Vec3 WayOut(const Sphere& ball, const Mesh::Triangle& triangle, Gait gait) {
  const Vec3 away = ball.center - NearestOnTriangle(ball.center, triangle);
  const float overlap = ball.radius - Length(away);
  // Written this way round so that a NaN also gives no push.
  if (!(overlap > 0)) return {};
  const Vec3 out = Normalized(away) * overlap;
  return gait == Gait::kWalk ? Vec3{out.x, 0, out.z} : out;
}

}  // namespace

// A speed that dies away at the rate kAgility covers speed / kAgility in all. One step therefore
// starts at 7.2 metres a second and carries about 0.6 metres.
void Walker::Push(float steps) { velocity_.z -= steps * kStepLength * kAgility; }

void Walker::JumpTo(const Pose& pose) {
  if (!IsFinite(pose.position)) return;
  pose_ = pose;
  velocity_ = {};
  falling_ = 0;
  settling_ = false;
}

void Walker::Carry(const Matrix& by) {
  const Vec3 position = by.Point(pose_.position);
  if (IsFinite(position)) pose_ = {position, by.Orientation() * pose_.orientation};
}

MFNode Walker::Step(float seconds, const Frame& frame, Gait gait, const Build& build) {
  const Pose before = pose_;
  MFNode struck;
  Accelerate(seconds, gait, build);
  if (gait == Gait::kExamine) {
    Orbit(seconds, frame);
  } else {
    Turn(seconds);
    Vec3 way = pose_.orientation.Turn(velocity_);
    // Looking up or down shortens the level part of the velocity; it is brought back to full
    // speed, so that the pace on foot does not depend on the look.
    if (gait == Gait::kWalk) way = Normalized({way.x, 0, way.z}) * speed();
    if (way != Vec3{}) struck = Slide(way * seconds, frame, gait, build);
  }
  // JumpTo clears settling_, so a viewer put at a Viewpoint keeps its height until they first move
  // on foot. From then on it stays set until FollowGround has come to rest.
  settling_ = gait == Gait::kWalk && (settling_ || velocity_ != Vec3{});
  if (settling_) FollowGround(seconds, frame, build);
  // Going back through JumpTo also stops all motion, so the same overflow does not repeat at the
  // next step.
  if (!IsFinite(pose_.position)) JumpTo(before);
  return struck;
}

void Walker::Accelerate(float seconds, Gait gait, const Build& build) {
  const Motion wish = gait == Gait::kNone ? Motion{} : wish_;
  const Vec3 goal =
      Vec3{wish.right, gait == Gait::kWalk ? 0 : wish.up, -wish.forward} * (kPace * build.speed);
  velocity_ = {Approach(velocity_.x, goal.x, seconds), Approach(velocity_.y, goal.y, seconds),
               Approach(velocity_.z, goal.z, seconds)};
  turning_ = {Approach(turning_.x, wish.turnLeft * kTurnRate, seconds),
              Approach(turning_.y, wish.lookUp * kTurnRate / 2, seconds)};
}

void Walker::Turn(float seconds) {
  if (turning_ == Vec2{}) return;
  const float pitch = std::asin(std::clamp(pose_.orientation.Turn(kAhead).y, -1.f, 1.f));
  // Both limits include 0, so a Viewpoint that looks down more steeply than allowed is not jerked
  // up. At a pitch of -1.5 the range is 0 to 2.9: the look can be raised but not lowered.
  const float raise = std::clamp(turning_.y * seconds, std::min(0.f, -kSteepestLook - pitch),
                                 std::max(0.f, kSteepestLook - pitch));
  // The turn is about the world's up and the raise about the eye's own x axis; the other way round
  // the horizon would tilt.
  pose_.orientation =
      Quaternion::About(kUp, turning_.x * seconds) * pose_.orientation * Quaternion::About({1, 0, 0}, raise);
}

/** Circles the point ahead that is as far away as the middle of the world. */
void Walker::Orbit(float seconds, const Frame& frame) {
  Vec3 middle;
  for (const Drawn& shape : frame.shapes)
    middle = middle + shape.bounds.center * (1 / static_cast<float>(frame.shapes.size()));
  const float distance = Length(middle - pose_.position);
  const Vec3 pivot = pose_.position + pose_.orientation.Turn(kAhead) * distance;
  Turn(seconds);
  // Moves faster from farther away: 30 metres from the pivot gives ten times the ordinary speed.
  const float scale = std::max(1.f, distance / kPace);
  pose_.position = pivot + pose_.orientation.Turn(kAhead * -distance + velocity_ * (seconds * scale));
}

MFNode Walker::Slide(Vec3 way, const Frame& frame, Gait gait, const Build& build) {
  struct Obstacle {
    std::vector<Mesh::Triangle> triangles;
    int collider;
  };
  const float clearance = GroundBelow(pose_.position, frame, build).value_or(kInfinity);
  // On foot the column is no longer than the distance to the ground, so that an eye that is still
  // low does not have balls inside the floor. In other gaits a single ball at the eye is enough.
  const MFFloat depths = BallDepths(gait == Gait::kWalk ? std::min(build.eyeHeight, clearance) : 0, build);
  // Covers the whole column along the whole way, so the triangles need collecting just once for
  // all strides.
  const Sphere region{pose_.position - kUp * (depths.back() / 2),
                      depths.back() / 2 + 2 * build.radius + Length(way)};
  std::vector<Obstacle> obstacles;
  for (const Drawn& shape : frame.shapes) {
    if (!shape.obstacle || !shape.bounds.Meets(region)) continue;
    obstacles.push_back({{}, shape.collider});
    shape.mesh->CollectNear(shape.place, region, obstacles.back().triangles);
  }

  // No stride is long enough to carry the middle of a ball through a wall.
  const float longest = build.radius / 2;
  const int strides = static_cast<int>(std::clamp<float>(std::ceil(Length(way) / longest), 1, kMaxStrides));
  Vec3 stride = way * (1 / static_cast<float>(strides));
  // Beyond kMaxStrides the way is cut short and not the strides made longer. With a radius of 0.25
  // a stride is at most 0.125 and the whole way at most 4 metres. Without obstacles the full way
  // is kept.
  if (!obstacles.empty() && Length(stride) > longest) stride = Normalized(stride) * longest;

  MFNode struck;
  for (int i = 0; i < strides; ++i) {
    pose_.position = pose_.position + stride;
    for (Obstacle& obstacle : obstacles) {
      const Vec3 unhindered = pose_.position;
      for (const Mesh::Triangle& triangle : obstacle.triangles) {
        for (const float depth : depths)
          pose_.position =
              pose_.position + WayOut({pose_.position - kUp * depth, build.radius}, triangle, gait);
      }
      // The exchange lets each obstacle report its Collision once in a call. Two shapes under the
      // same Collision can still both report it.
      if (pose_.position != unhindered && obstacle.collider != kNone)
        struck.push_back(frame.colliders[std::exchange(obstacle.collider, kNone)]);
    }
  }
  return struck;
}

// With nothing below, the viewer keeps their height: nobody falls out of the world.
void Walker::FollowGround(float seconds, const Frame& frame, const Build& build) {
  float& height = pose_.position.y;
  // An eye at 5 with the ground 2 below and an eye height of 1.6 has its goal at 4.6.
  const float goal =
      height + (build.eyeHeight - GroundBelow(pose_.position, frame, build).value_or(build.eyeHeight));
  const float before = height;
  // A drop of more than a step becomes a fall, which goes on down to the goal even when less than
  // a step remains. Smaller drops and climbs are eased.
  if (height - goal > build.stepHeight || (falling_ > 0 && height > goal)) {
    falling_ += kGravity * seconds;
    height = std::max(goal, height - falling_ * seconds);
  } else {
    falling_ = 0;
    height = Approach(height, goal, seconds);
  }
  // Also ends when the height no longer changes without having reached the goal, as nothing more
  // would come of going on.
  settling_ = height != goal && (height != before || falling_ > 0);
}

}  // namespace korvo::mv3d
