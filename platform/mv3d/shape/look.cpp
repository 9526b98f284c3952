/*
 * Turns a Shape's Appearance into the plain values it is drawn with, and keeps the result on the
 * Appearance node until that changes. The material is read first, then the texture, which may
 * overrule the diffuse colour, then the texture's transform. Lit looks without a picture go
 * through a pool, so that separate nodes with equal materials can share one object.
 */
#include "platform/mv3d/shape/look.h"

#include <algorithm>

#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/shape/pool.h"

namespace korvo::mv3d {
namespace {

void TakeMaterial(Look& look, const SceneNode& material) {
  look.lit = true;
  look.diffuse = Clamped(material.Get<Color>("diffuseColor"));
  look.emissive = Clamped(material.Get<Color>("emissiveColor"));
  look.specular = Clamped(material.Get<Color>("specularColor"));
  look.ambient = Share(material.Get<float>("ambientIntensity"));
  look.shininess = Share(material.Get<float>("shininess"));
  look.transparency = Share(material.Get<float>("transparency"));
}

void TakeTexture(Look& look, SceneNode& texture) {
  if (texture.kind() == Kind::kImageTexture) {
    look.texture = LoadedPicture(texture, "url");
  } else if (texture.kind() == Kind::kPixelTexture) {
    look.texture =
        texture.Keep([&] { return PictureOf(texture.Get<Image>("image"), texture.origin()->realm); });
  }
  if (!look.texture) return;
  look.repeatS = texture.Get<bool>("repeatS");
  look.repeatT = texture.Get<bool>("repeatT");
  // White leaves a coloured picture's own colours as they are. TakeMaterial has to run first, or
  // it would put the material's colour back.
  if (look.texture->colored) look.diffuse = {1, 1, 1};
}

LookPtr MakeLook(const SceneNode& appearance) {
  Look look;
  if (const SceneNode* material = appearance.Child("material", "Material")) TakeMaterial(look, *material);
  if (SceneNode* texture = appearance.Child("texture")) TakeTexture(look, *texture);
  if (const SceneNode* moved = appearance.Child("textureTransform", "TextureTransform")) {
    look.textureTransform = {moved->Get<Vec2>("center"), moved->Get<Vec2>("scale"),
                             moved->Get<Vec2>("translation"), moved->Get<float>("rotation")};
  }
  const auto make = [&] { return std::make_shared<const Look>(look); };
  // The description below holds neither the picture nor the lit flag, so looks that differ in
  // these must not meet in the pool.
  if (look.texture || !look.lit) return make();
  static Pool<Look> materials;
  MFFloat description{look.ambient, look.shininess, look.transparency};
  for (const Color color : {look.diffuse, look.emissive, look.specular})
    description.insert(description.end(), {color.r, color.g, color.b});
  return materials.Get(description, make);
}

}  // namespace

LookPtr LookOf(const SceneNode& shape) {
  // A Shape without an Appearance gets this one shared look, unlit and white.
  static const LookPtr kPlain = std::make_shared<const Look>();
  SceneNode* const appearance = shape.Child("appearance", "Appearance");
  return appearance ? appearance->Keep([appearance] { return MakeLook(*appearance); }) : kPlain;
}

float Share(float value) { return std::clamp(value, 0.f, 1.f); }

Color Clamped(Color color) { return {Share(color.r), Share(color.g), Share(color.b)}; }

}  // namespace korvo::mv3d
