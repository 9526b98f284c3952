#pragma once

#include <optional>

#include "platform/mv3d/scene/scene_node.h"
#include "platform/mv3d/shape/picture.h"

namespace korvo::mv3d {

/** An Appearance, ready to be drawn. Colours and shares lie between 0 and 1. */
struct Look {
  struct TextureTransform {
    Vec2 center, scale, translation;
    float rotation;
  };

  bool lit = false;
  Color diffuse{1, 1, 1}, emissive, specular;
  float ambient = 0, shininess = 0, transparency = 0;
  std::shared_ptr<const Picture> texture;
  bool repeatS = false, repeatT = false;
  std::optional<TextureTransform> textureTransform;
};

using LookPtr = std::shared_ptr<const Look>;

/** The look of a Shape, which stays the same object until its Appearance changes. */
LookPtr LookOf(const SceneNode& shape);

float Share(float value);
Color Clamped(Color color);

}  // namespace korvo::mv3d
