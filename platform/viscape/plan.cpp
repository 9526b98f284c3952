/*
 * Converts between the world and the window, finds what lies under a click, and paints the plan.
 * PointOf and SpotAt are inverses around the viewer in the centre, and painting and clicking share
 * them, so a click meets what is drawn there. Plan::Draw makes a Painter for a single pass and
 * paints from back to front; MarkerAt searches the markers in the opposite order.
 */
#include "platform/viscape/plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/win/drawing.h"

namespace korvo::viscape {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kPixelsPerUnit = 32;
// Coordinates from the wire can reach 214748 units, nearly 6.9 million pixels. This limit keeps
// the rounded value well inside an int, with room to add the centre and the offsets of labels.
constexpr double kFarthestPixel = 1e6;
constexpr int kUnitsPerBlock = 5;
constexpr int kMarkerRadius = 12;
constexpr double kNoseDistance = 0.5;
constexpr int kTextMargin = 6;
constexpr int kWidestLabel = 160;

constexpr COLORREF kGround = RGB(244, 246, 240);
constexpr COLORREF kFineLine = RGB(230, 234, 225);
constexpr COLORREF kBlockLine = RGB(205, 213, 199);
constexpr COLORREF kInk = RGB(45, 55, 65);
constexpr COLORREF kFaintInk = RGB(100, 110, 120);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kGesturePaper = RGB(255, 236, 170);

// A circle, edge included: 12 pixels to the side is near, but 9 across and 9 down is not, at about
// 12.7.
bool IsNear(CPoint a, CPoint b) { return std::hypot(a.x - b.x, a.y - b.y) <= kMarkerRadius; }

int ToPixels(double distance) {
  return static_cast<int>(
      std::lround(std::clamp(distance * kPixelsPerUnit, -kFarthestPixel, kFarthestPixel)));
}

class Painter {
 public:
  Painter(const Plan& plan, CDC& dc, const CRect& area)
      : plan_(plan), dc_(dc), area_(area), lineHeight_(dc.GetTextMetrics().tmHeight + 2) {}

  void DrawGround() {
    dc_.FillSolidRect(area_, kGround);
    DrawGrid(1, kFineLine);
    DrawGrid(kUnitsPerBlock, kBlockLine);
  }

  void DrawPicture(std::string_view name, const Spot& spot) {
    const CBitmap picture(name);
    const CSize size = picture.GetSize();
    // PointOf gives the middle of the picture, so half its size is taken off to reach the top left
    // corner.
    dc_.DrawBitmap(picture, CRect(plan_.PointOf(spot, area_) - CPoint(size.cx / 2, size.cy / 2), size));
  }

  void DrawFigure(std::string_view picture, const Spot& spot) {
    // The nose sits 16 pixels ahead and is drawn first, so that the figure covers it where they
    // overlap.
    DrawPicture("plan_nose", spot.Ahead(kNoseDistance));
    DrawPicture(picture, spot);
  }

  void DrawLabels(const Marker& marker, const std::string& name) {
    // The name starts 22 pixels below the centre. The gesture label is raised by its own height as
    // well, so that it ends 22 pixels above.
    constexpr int kGap = kMarkerRadius + 10;
    const CPoint at = plan_.PointOf(marker.spot, area_);
    if (!name.empty()) DrawLabel(name, at + CPoint(0, kGap), kPaper);
    if (marker.gesture)
      DrawLabel(Format("gesture %d", *marker.gesture), at - CPoint(0, kGap + lineHeight_), kGesturePaper);
  }

  void DrawCaption() {
    CRect bar = area_;
    bar.bottom = bar.top + lineHeight_ + kTextMargin;
    dc_.FillSolidRect(bar, kPaper);
    dc_.FillSolidRect(CRect(bar.left, bar.bottom, bar.right, bar.bottom + 1), kBlockLine);
    bar.DeflateRect(kTextMargin, 0);

    const std::string note =
        plan_.lastTrigger.empty() ? "Walk with the arrow keys, or click" : plan_.lastTrigger;
    // The note gets the width it needs, but at most half the bar: in 400 pixels a text of 150
    // takes 156, and one of 300 takes 200. The world's name has the rest.
    const int split = bar.right - std::min(dc_.GetTextExtent(note).cx + kTextMargin, bar.Width() / 2);
    DrawLine("Plan of " + std::string(os::FileNameOf(plan_.world)),
             CRect(bar.left, bar.top, split, bar.bottom), kInk, DT_LEFT);
    DrawLine(note, CRect(split, bar.top, bar.right, bar.bottom), kFaintInk, DT_RIGHT);
  }

 private:
  void DrawGrid(int step, COLORREF color) {
    const Spot corner = plan_.SpotAt(area_.TopLeft(), area_);
    // The first line is at a multiple of `step` in the world, not at the window's edge, so the
    // grid slides along as the viewer walks. A corner at -3.2 with a step of 5 starts at -5.
    const CPoint first =
        plan_.PointOf({std::floor(corner.x / step) * step, std::floor(corner.z / step) * step}, area_);
    // A step is a whole number of pixels, 32 or 160, so adding it again and again builds up no
    // rounding error.
    for (int x = first.x; x < area_.right; x += ToPixels(step))
      dc_.FillSolidRect(CRect(x, area_.top, x + 1, area_.bottom), color);
    for (int y = first.y; y < area_.bottom; y += ToPixels(step))
      dc_.FillSolidRect(CRect(area_.left, y, area_.right, y + 1), color);
  }

  void DrawLabel(const std::string& text, CPoint topCentre, COLORREF paper) {
    // Text counts for at most 160 pixels, which makes the widest box 172. DrawLine ends longer
    // text with an ellipsis.
    const int width = std::min(dc_.GetTextExtent(text).cx, kWidestLabel) + 2 * kTextMargin;
    const CRect box(topCentre - CPoint(width / 2, 0), CSize(width, lineHeight_));
    dc_.FillSolidRect(box, paper);
    dc_.Draw3dRect(box, kBlockLine, kBlockLine);
    DrawLine(text, box, kInk, DT_CENTER);
  }

  void DrawLine(const std::string& text, const CRect& box, COLORREF color, UINT alignment) {
    dc_.SetTextColor(color);
    // DT_VCENTER and DT_END_ELLIPSIS suit a single line, and DT_VCENTER has no effect without
    // DT_SINGLELINE.
    dc_.DrawText(text, box, alignment | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }

  const Plan& plan_;
  CDC& dc_;
  const CRect area_;
  const int lineHeight_;
};

}  // namespace

Spot Spot::Ahead(double distance) const {
  const double angle = heading * kRadiansPerDegree;
  // The sine belongs to x because 0 degrees faces +z. From {0, 5, 180}, a step of 0.25 leads to z
  // 4.75, which is up on the plan.
  return {x + distance * std::sin(angle), z + distance * std::cos(angle), heading};
}

Spot Spot::Facing(const Spot& other) const {
  // The reverse of Ahead, hence x before z: a spot straight towards +x gives 90. For the very same
  // spot the result is 0.
  return {x, z, std::atan2(other.x - x, other.z - z) / kRadiansPerDegree};
}

double Spot::DistanceTo(const Spot& other) const { return std::hypot(other.x - x, other.z - z); }

CPoint Plan::PointOf(const Spot& spot, const CRect& area) const {
  // Screen y and world z both grow downwards, so no sign changes. With the viewer at (0, 5), the
  // lamp at (3, 2) is 96 pixels right of the centre and 96 above it.
  return area.CenterPoint() + CPoint(ToPixels(spot.x - viewer.x), ToPixels(spot.z - viewer.z));
}

Spot Plan::SpotAt(CPoint point, const CRect& area) const {
  const CPoint offset = point - area.CenterPoint();
  // The heading is left at 0, since a point has none.
  return {viewer.x + offset.x / kPixelsPerUnit, viewer.z + offset.y / kPixelsPerUnit};
}

EntityId Plan::MarkerAt(CPoint point, const CRect& area) const {
  // Draw paints in rising order of id, so the search from the end meets the uppermost marker
  // first.
  const auto found = std::find_if(markers.rbegin(), markers.rend(), [&](const auto& entry) {
    return entry.second.shown && IsNear(point, PointOf(entry.second.spot, area));
  });
  return found == markers.rend() ? 0 : found->first;
}

bool Plan::IsLampAt(CPoint point, const CRect& area) const { return IsNear(point, PointOf(kLampSpot, area)); }

void Plan::Draw(CDC& dc, const CRect& area, const std::function<std::string(EntityId)>& nameOf) const {
  Painter painter(*this, dc, area);
  painter.DrawGround();
  painter.DrawPicture(lampLit ? "plan_lamp_lit" : "plan_lamp", kLampSpot);
  painter.DrawFigure("plan_viewer", viewer);
  for (const auto& [id, marker] : markers) {
    // Judged by the centre alone: a marker vanishes whole once its centre leaves the area, and its
    // name is not asked for.
    if (!marker.shown || !area.PtInRect(PointOf(marker.spot, area))) continue;
    painter.DrawFigure("plan_member", marker.spot);
    painter.DrawLabels(marker, nameOf(id));
  }
  // Comes last, so that the bar covers figures and labels that reach under it.
  painter.DrawCaption();
}

}  // namespace korvo::viscape
