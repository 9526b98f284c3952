#pragma once

#include <string_view>

#include "platform/mv3d/scene/origin.h"
#include "platform/mv3d/value.h"

class QImage;

namespace korvo::mv3d {

/** A texture that is ready to be drawn: red, green, blue and alpha, bottom row first, with sides that are
 * powers of two. */
struct Picture {
  explicit Picture(std::shared_ptr<Realm> realm) : charge(std::move(realm)) {}

  int width = 0, height = 0;
  bool colored = true;  // a grey picture shades a material's colour, and any other replaces it
  bool translucent = false;
  std::vector<unsigned char> pixels;
  Charge charge;
};

// Each is null for an image that is empty or broken, or that the realm cannot afford. A large one is scaled
// down.

/** From a PNG, JPEG or GIF file. */
std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, const std::shared_ptr<Realm>& realm);
std::shared_ptr<const Picture> PictureOf(const Image& image, const std::shared_ptr<Realm>& realm);
std::shared_ptr<const Picture> PictureOf(const QImage& image, bool colored,
                                         const std::shared_ptr<Realm>& realm);

}  // namespace korvo::mv3d
