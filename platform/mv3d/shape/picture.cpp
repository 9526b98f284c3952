/*
 * Brings image files and lists of pixels into the one form that textures are drawn from.
 * DecodePicture picks a decoder by the first bytes, the Image overload of PictureOf unpacks
 * pixels, and both hand a QImage to the last overload, which fits the size, charges the realm and
 * copies the bytes.
 */
#include "platform/mv3d/shape/picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <bit>

namespace korvo::mv3d {
namespace {

constexpr int kMaxDecodedSide = 4096;
constexpr std::size_t kBytesPerPixel = 4;

struct Signature {
  std::string_view start;
  const char* format;
};
// Strangers' files are kept away from whatever other decoders are installed.
constexpr Signature kSignatures[] = {{"\x89PNG", "png"}, {"\xff\xd8", "jpeg"}, {"GIF8", "gif"}};

// Rounds up to a power of two: 300 becomes 512, or 256 if that is the limit. The limit has to be a
// power of two itself for a capped side to be one.
int TextureSide(int side, int limit) {
  return std::min(limit, static_cast<int>(std::bit_ceil(static_cast<unsigned>(side))));
}

// The last component sits in the lowest byte: with two components, 0x80ff is grey 0x80 with alpha
// 0xff.
QRgb ToRgb(std::uint32_t pixel, int components) {
  const auto byte = [pixel](int index) { return static_cast<int>(pixel >> (8 * index) & 0xff); };
  switch (components) {
    case 1: return qRgb(byte(0), byte(0), byte(0));
    case 2: return qRgba(byte(1), byte(1), byte(1), byte(0));
    case 3: return qRgb(byte(2), byte(1), byte(0));
    default: return qRgba(byte(3), byte(2), byte(1), byte(0));
  }
}

}  // namespace

std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, const std::shared_ptr<Realm>& realm) {
  for (const Signature& signature : kSignatures) {
    if (!bytes.starts_with(signature.start)) continue;
    // Wraps the bytes without a copy, so they must stay in place until the reader is done.
    QByteArray data = QByteArray::fromRawData(bytes.data(), std::ssize(bytes));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, signature.format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    // Checked ahead of read(), so that an oversized picture is turned down before its pixels are
    // decoded.
    if (size.isEmpty() || std::max(size.width(), size.height()) > kMaxDecodedSide) return nullptr;
    const QImage image = reader.read();
    return PictureOf(image, !image.allGray(), realm);
  }
  return nullptr;
}

std::shared_ptr<const Picture> PictureOf(const Image& image, const std::shared_ptr<Realm>& realm) {
  if (image.pixels.empty() || image.components == 0) return nullptr;
  QImage converted(image.width, image.height, QImage::Format_ARGB32);
  if (converted.isNull()) return nullptr;
  for (int i = 0; i < std::ssize(image.pixels); ++i) {
    // The first pixel belongs at the bottom left, while QImage counts rows from the top: in a 4 by
    // 3 image, pixel 9 lands at x 1, y 0.
    converted.setPixel(i % image.width, image.height - 1 - i / image.width,
                       ToRgb(image.pixels[i], image.components));
  }
  return PictureOf(converted, image.components >= 3, realm);
}

std::shared_ptr<const Picture> PictureOf(const QImage& image, bool colored,
                                         const std::shared_ptr<Realm>& realm) {
  if (image.isNull()) return nullptr;
  auto picture = std::make_shared<Picture>(realm);
  picture->width = TextureSide(image.width(), realm->allowance().textureSide);
  picture->height = TextureSide(image.height(), realm->allowance().textureSide);
  picture->colored = colored;
  const std::size_t bytes = kBytesPerPixel * picture->width * picture->height;
  if (!picture->charge.Add(bytes)) return nullptr;

  const QImage fitted =
      image.scaled(picture->width, picture->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGBA8888)
          .mirrored();
  if (fitted.isNull()) return nullptr;
  // At four bytes a pixel the rows have no padding, so the image is one unbroken run of bytes.
  picture->pixels.assign(fitted.constBits(), fitted.constBits() + bytes);
  for (std::size_t alpha = kBytesPerPixel - 1; alpha < bytes && !picture->translucent;
       alpha += kBytesPerPixel) {
    picture->translucent = picture->pixels[alpha] != 0xff;
  }
  return picture;
}

}  // namespace korvo::mv3d
