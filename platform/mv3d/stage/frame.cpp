/*
 * Answers questions of geometry for one camera and one flattened frame: which ray passes through a
 * pixel, whether a sphere may be in view, what a ray meets first and where a bindable is placed.
 * Through and Sees share Spread, so picking and culling agree on the edges of the view.
 */
#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

Vec2 Camera::Spread() const {
  const float perPixel = std::tan(fieldOfView / 2) / static_cast<float>(std::min(width, height));
  return {perPixel * static_cast<float>(width), perPixel * static_cast<float>(height)};
}

Ray Camera::Through(int x, int y) const {
  const auto across = [](int pixel, int size) {
    // Aims at pixel centres: with 800 pixels, pixel 0 gives 1 / 800 - 1 = -0.99875.
    return (2 * static_cast<float>(pixel) + 1) / static_cast<float>(size) - 1;
  };
  const Vec2 spread = Spread();
  return {pose.position,
          pose.orientation.Turn({spread.x * across(x, width), -spread.y * across(y, height), -1})};
}

bool Camera::Sees(const Sphere& sphere) const {
  const Vec3 p = pose.orientation.Inverse().Turn(sphere.center - pose.position);
  const auto within = [&](float aside, float spread) {
    // Compares the centre's distance from the slanted side plane with the radius, both multiplied
    // by the root to save a division. Ahead of the camera p.z is negative.
    return std::abs(aside) + spread * p.z <= sphere.radius * std::sqrt(1 + spread * spread);
  };
  const Vec2 spread = Spread();
  return p.z < sphere.radius && -p.z - sphere.radius < reach && within(p.x, spread.x) &&
         within(p.y, spread.y);
}

std::optional<Frame::Hit> Frame::Cast(const Ray& ray, Purpose purpose) const {
  const bool standing = purpose == Purpose::kStanding;
  std::optional<Hit> nearest;
  for (const Drawn& shape : shapes) {
    if (!(standing ? shape.obstacle : shape.seen) || !shape.bounds.Meets(ray)) continue;
    const Matrix inverse = shape.place.Inverse();
    const std::optional<Mesh::Hit> hit = shape.mesh->Intersect(ray.Through(inverse), standing);
    if (!hit || (nearest && hit->distance >= nearest->distance)) continue;
    // Normals go through the transposed inverse, which keeps them perpendicular under uneven
    // scaling.
    const Vec3 normal{Dot(inverse.x, hit->normal), Dot(inverse.y, hit->normal), Dot(inverse.z, hit->normal)};
    nearest = {&shape, hit->distance, ray.At(hit->distance), Normalized(normal), hit->texturePoint};
  }
  return nearest;
}

const Matrix* Frame::PlaceOfBindable(const NodePtr& node) const {
  for (const Placed& bindable : bindables) {
    if (bindable.node == node) return &bindable.place;
  }
  return nullptr;
}

}  // namespace korvo::mv3d
