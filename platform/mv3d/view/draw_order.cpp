/*
 * Turns a frame into the sorted list of what to draw, and gives each visible shape the lights that
 * reach it. Lamps are gathered and sorted once for the frame; a shape then takes the lights
 * chained from it before nearby lamps fill the places left. The sort puts equal lights, looks and
 * meshes side by side so that neighbours can share one setup. The draws point into frame.shapes,
 * so the frame must outlive them.
 */
#include "platform/mv3d/view/draw_order.h"

#include <tuple>

namespace korvo::mv3d {
namespace {

constexpr std::size_t kMaxLamps = 32;

/** The point and spot lights, nearest to the viewer first. */
std::vector<int> LampsOf(const Frame& frame) {
  std::vector<int> lamps;
  for (int index = 0; index < std::ssize(frame.lights); ++index) {
    if (frame.lights[index].kind != Kind::kDirectionalLight && IsFinite(frame.lights[index].location))
      lamps.push_back(index);
  }
  const auto distance = [&](int index) {
    return Length(frame.lights[index].location - frame.camera.pose.position);
  };
  std::sort(lamps.begin(), lamps.end(), [&](int a, int b) { return distance(a) < distance(b); });
  lamps.resize(std::min(lamps.size(), kMaxLamps));
  return lamps;
}

LightSet LightsOn(const Drawn& shape, const Frame& frame, const std::vector<int>& lamps) {
  LightSet set;
  set.fill(kNone);
  std::size_t count = 0;
  for (int index = shape.light; index != kNone && count < set.size(); index = frame.lights[index].next)
    set[count++] = index;
  // A chain of five lights leaves two places, which go to the two lamps nearest to the viewer
  // whose reach meets the shape's bounds.
  for (const int index : lamps) {
    const Light& lamp = frame.lights[index];
    if (count < set.size() && shape.bounds.Meets(Sphere{lamp.location, lamp.radius})) set[count++] = index;
  }
  return set;
}

bool ComesFirst(const Draw& a, const Draw& b) {
  // When just one of the two is translucent, the opaque one comes first.
  if (a.translucent != b.translucent) return b.translucent;
  if (a.translucent) return a.distance > b.distance;
  return std::tie(a.lights, a.shape->look, a.shape->mesh) < std::tie(b.lights, b.shape->look, b.shape->mesh);
}

}  // namespace

std::vector<Draw> DrawOrder(const Frame& frame) {
  const std::vector<int> lamps = LampsOf(frame);
  std::vector<Draw> draws;
  for (const Drawn& shape : frame.shapes) {
    if (!shape.seen || shape.look->transparency == 1 || !frame.camera.Sees(shape.bounds)) continue;
    const bool translucent =
        shape.look->transparency > 0 || (shape.texture() && shape.texture()->translucent);
    draws.push_back({&shape, LightsOn(shape, frame, lamps), translucent,
                     Length(shape.bounds.center - frame.camera.pose.position)});
  }
  // Stable, so that shapes that compare equal keep the frame's order from one image to the next.
  std::stable_sort(draws.begin(), draws.end(), ComesFirst);
  return draws;
}

}  // namespace korvo::mv3d
