/*
 * Loads SVG drawings by name and keeps each with the images rendered from it. Find creates or
 * reuses the entry; Draw and Icon both get their pixels from Rendering, which renders a given
 * pixel size once and then returns the stored image.
 */
#include "platform/win/qt/picture.h"

#include <QPainter>
#include <memory>

#include "platform/os/files.h"
#include "platform/os/program.h"

namespace korvo::win {

const Picture* Picture::Find(std::string_view name) {
  // Never destroyed: at exit the toolkit that the renderings belong to is gone.
  static auto& pictures = *new std::map<std::string, std::unique_ptr<Picture>, std::less<>>;
  if (!os::IsPlainFileName(name)) return nullptr;
  auto found = pictures.find(name);
  // A name without a usable drawing gets an entry too, so later lookups return null without
  // reading the file again.
  if (found == pictures.end()) found = pictures.emplace(name, std::make_unique<Picture>(name)).first;
  return found->second->drawing_.isValid() ? found->second.get() : nullptr;
}

Picture::Picture(std::string_view name) : name_(name) {
  if (const auto svg = os::ReadFile(os::DataDirectory() + "resources/images/" + name_ + ".svg")) {
    drawing_.load(QByteArray::fromStdString(*svg));
  }
}

void Picture::Draw(QPainter& painter, const QRect& rect) const {
  // Rendering takes device pixels: a 16 by 16 rect on a device of ratio 2 uses a 32 by 32 image.
  if (!rect.isEmpty()) painter.drawImage(rect, Rendering(rect.size() * painter.device()->devicePixelRatio()));
}

const QIcon& Picture::Icon() const {
  if (icon_.isNull()) {
    for (const int scale : {1, 2, 4}) icon_.addPixmap(QPixmap::fromImage(Rendering(size() * scale)));
  }
  return icon_;
}

const QImage& Picture::Rendering(QSize pixels) const {
  QImage& image = renderings_[{pixels.width(), pixels.height()}];
  if (image.isNull() && !pixels.isEmpty()) {
    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing_.render(&painter);
  }
  return image;
}

}  // namespace korvo::win
