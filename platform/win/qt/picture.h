#pragma once

#include <QIcon>
#include <QSvgRenderer>
#include <map>
#include <string>
#include <string_view>

namespace korvo::win {

/** One drawing of resources/images/, with the renderings made of it so far. */
class Picture {
 public:
  /** Null when there is none of that name. A picture lasts as long as the process. */
  static const Picture* Find(std::string_view name);

  explicit Picture(std::string_view name);

  const std::string& name() const { return name_; }
  QSize size() const { return drawing_.defaultSize(); }
  void Draw(QPainter& painter, const QRect& rect) const;
  const QIcon& Icon() const;

 private:
  const QImage& Rendering(QSize pixels) const;

  std::string name_;
  mutable QSvgRenderer drawing_;
  mutable std::map<std::pair<int, int>, QImage> renderings_;
  mutable QIcon icon_;
};

}  // namespace korvo::win
