/*
 * Turns a Text node into a single textured rectangle. Style reads the font fields, Typesetter
 * makes an outline of each string and places the lines in pixels, Ink paints the whole outline
 * into an image, and BuildText scales the rectangle into the node's units. Layout has y downwards
 * and the mesh has it upwards, so the sign changes at that last step. Text that cannot be drawn
 * gives a mesh without indices, which Mesh::Finish refuses.
 */
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <bit>

#include "platform/mv3d/parse/builtin_types.h"
#include "platform/mv3d/shape/geometry.h"
#include "platform/win/qt/convert.h"

// A Text is drawn as one rectangle with its letters as a texture, which stays legible from far away.

namespace korvo::mv3d {
namespace {

constexpr int kEm = 64;  // pixels, for a size of 1
constexpr double kMargin = kEm / 8.0;
constexpr std::size_t kMaxCharacters = 2000;

/** The fields of a Text's FontStyle, or their defaults when it has none. */
class Style {
 public:
  explicit Style(const SceneNode& text) : node_(text.Child("fontStyle", "FontStyle")) {}

  template <class T>
  const T& Get(std::string_view field) const {
    return node_ ? node_->Get<T>(field) : std::get<T>(type_->fields[type_->Find(field)].initial);
  }

  // Axis 0 runs along a line and axis 1 across the lines. A missing entry counts as FIRST.
  std::string Justify(std::size_t axis) const {
    const MFString& justify = Get<MFString>("justify");
    return axis < justify.size() && !justify[axis].empty() ? justify[axis] : "FIRST";
  }

  QFont Font() const {
    QFont font("serif");
    // The first known family wins and unknown ones are skipped; with none, the serif font stays.
    for (const std::string& family : Get<MFString>("family")) {
      if (family == "SANS") font.setFamily("sans-serif");
      if (family == "TYPEWRITER") font.setFamily("monospace");
      if (family == "SANS" || family == "TYPEWRITER" || family == "SERIF") break;
    }
    font.setPixelSize(kEm * 7 / 8);  // the size covers a whole line, ascent to descent
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(Get<std::string>("style").starts_with("BOLD"));
    font.setItalic(Get<std::string>("style").ends_with("ITALIC"));
    return font;
  }

 private:
  const SceneNode* node_;
  NodeTypePtr type_ = BuiltinType("FontStyle");
};

/** How much of a run lies before the origin. */
double ShareBefore(const std::string& justify, bool forwards) {
  // Text that runs forwards lies wholly before the origin for END, and wholly after it for FIRST
  // or BEGIN. Running backwards swaps the two.
  if (justify == "MIDDLE") return 0.5;
  return (justify == "END") == forwards ? 1 : 0;
}

/** Lays a Text out in pixels, with y downwards. */
class Typesetter {
 public:
  explicit Typesetter(const SceneNode& text) : text_(text), style_(text) {}

  double unitsPerPixel() const { return double{style_.Get<float>("size")} / kEm; }

  QPainterPath Outline() const {
    std::vector<Line> lines = Lines();
    double longest = 0;
    for (const Line& line : lines) longest = std::max(longest, line.wantedLength);
    const double limit = text_.Get<float>("maxExtent") / unitsPerPixel();
    // One factor serves all lines, which keeps their proportions: with a limit of 300 pixels,
    // lines of 400 and 200 become 300 and 150. A maxExtent of 0 sets no limit.
    const double squeeze = limit > 0 && longest > limit ? limit / longest : 1;

    QPainterPath outline;
    // Letters that overlap stay filled, where the default odd-even rule would cut holes.
    outline.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The lower bound of 1 keeps a line without any width from dividing by 0.
      const double length = lines[i].wantedLength * squeeze,
                   stretch = length / std::max(lines[i].length, 1.0);
      const double start = -length * ShareBefore(style_.Justify(0), forwards_),
                   offset = Offset(i, lines.size());
      outline.addPath(horizontal_ ? QTransform(stretch, 0, 0, 1, start, offset).map(lines[i].outline)
                                  : QTransform(1, 0, 0, stretch, offset, start).map(lines[i].outline));
    }
    return outline;
  }

 private:
  struct Line {
    QPainterPath outline;
    double length = 0, wantedLength = 0;
  };

  std::vector<Line> Lines() const {
    const MFFloat& lengths = text_.Get<MFFloat>("length");
    std::vector<Line> lines;
    std::size_t room = kMaxCharacters;
    for (const std::string& text : text_.Get<MFString>("string")) {
      if (room == 0) break;
      // A string costs one more than the bytes it shows, so even a long list of empty ones uses up
      // the room. Stopping at room - 1 keeps the unsigned subtraction from wrapping: with 5 left,
      // at most 4 bytes are shown and 0 remain.
      const std::string_view shown = std::string_view(text).substr(0, room - 1);
      room -= shown.size() + 1;
      const float wanted = lines.size() < lengths.size() ? lengths[lines.size()] : 0;
      Line& line = lines.emplace_back(SetLine(win::ToQString(shown)));
      line.wantedLength = wanted > 0 ? wanted / unitsPerPixel() : line.length;
    }
    return lines;
  }

  Line SetLine(QString text) const {
    // Right-to-left text is left alone, as Qt already lays it out that way.
    if (!forwards_ && !text.isRightToLeft()) std::reverse(text.begin(), text.end());
    Line line;
    if (horizontal_) {
      line.outline.addText(0, 0, font_, text);
      line.length = metrics_.horizontalAdvance(text);
      return line;
    }
    // A column gives each letter a cell kEm high and centres it across a width of kEm.
    for (const QChar letter : text) {
      line.outline.addText((kEm - metrics_.horizontalAdvance(letter)) / 2, line.length + metrics_.ascent(),
                           font_, letter);
      line.length += kEm;
    }
    return line;
  }

  /** The baseline of a row, or the left edge of a column. */
  double Offset(std::size_t index, std::size_t count) const {
    const bool onwards = style_.Get<bool>(horizontal_ ? "topToBottom" : "leftToRight");
    const double pitch = double{style_.Get<float>("spacing")} * kEm;
    const std::string justify = style_.Justify(1);
    // FIRST puts the baseline of the first row on the origin, while the other cases place the
    // block by its edges.
    if (horizontal_ && justify == "FIRST") return static_cast<double>(index) * (onwards ? pitch : -pitch);
    // Three rows at spacing 1 make a block of 192 pixels, which MIDDLE starts 96 above the origin.
    const double block = static_cast<double>(count - 1) * pitch + kEm;
    return static_cast<double>(onwards ? index : count - 1 - index) * pitch -
           block * ShareBefore(justify, onwards) + (horizontal_ ? metrics_.ascent() : 0);
  }

  const SceneNode& text_;
  // The order of these members matters: the font is made from the style, the metrics from the
  // font, and forwards_ depends on horizontal_.
  Style style_;
  QFont font_ = style_.Font();
  QFontMetricsF metrics_{font_};
  bool horizontal_ = style_.Get<bool>("horizontal");
  bool forwards_ = style_.Get<bool>(horizontal_ ? "leftToRight" : "topToBottom");
};

QImage Ink(const QPainterPath& outline, const QRectF& area, int largestSide) {
  const auto side = [largestSide](double length) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::min<double>(length, largestSide))));
  };
  QImage coverage(side(area.width()), side(area.height()), QImage::Format_Alpha8);
  coverage.fill(0);
  QPainter painter(&coverage);
  painter.setRenderHint(QPainter::Antialiasing);
  // Stretches the area over the whole image, such as 300 by 80 pixels onto 512 by 128. The
  // rectangle in BuildText has the area's own proportions, which undoes this.
  painter.scale(coverage.width() / area.width(), coverage.height() / area.height());
  painter.translate(-area.topLeft());
  painter.fillPath(outline, Qt::black);
  painter.end();

  // White also where it is clear, or the letters would get dark fringes when they are filtered.
  QImage image = coverage.convertToFormat(QImage::Format_ARGB32);
  image.invertPixels(QImage::InvertRgb);
  return image;
}

}  // namespace

Mesh BuildText(const SceneNode& node) {
  constexpr double kLargestLayout = 1e6;
  // Qt cannot work with fonts before there is a QGuiApplication.
  if (!qGuiApp) return {};
  const Typesetter typesetter(node);
  const double unit = typesetter.unitsPerPixel();
  const QPainterPath outline = unit > 0 ? typesetter.Outline() : QPainterPath();
  const QRectF area = outline.controlPointRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
  // The negated comparison also refuses a size that is NaN.
  if (outline.isEmpty() || !(area.width() + area.height() < kLargestLayout)) return {};

  const std::shared_ptr<Realm>& realm = node.origin()->realm;
  Mesh mesh;
  // Passed as not coloured, so that the letters take on the material's colour.
  mesh.lettering = PictureOf(Ink(outline, area, realm->allowance().textureSide), false, realm);
  if (!mesh.lettering) return {};
  const auto inUnits = [unit](double x, double y) {
    return Vec3{static_cast<float>(x), static_cast<float>(y), 0} * static_cast<float>(unit);
  };
  // AddRectangle expects half edges, hence the halved sides.
  AddRectangle(mesh, inUnits(area.width() / 2, 0), inUnits(0, area.height() / 2),
               inUnits(area.center().x(), -area.center().y()));
  mesh.solid = false;
  return mesh;
}

}  // namespace korvo::mv3d
