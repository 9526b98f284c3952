#pragma once

// All coordinates are logical pixels, 96 to the inch; the layer scales them for dense screens.

namespace korvo {

struct CPoint {
  int x = 0;
  int y = 0;

  constexpr CPoint() = default;
  constexpr CPoint(int atX, int atY) : x(atX), y(atY) {}
  constexpr CPoint operator+(CPoint other) const { return {x + other.x, y + other.y}; }
  constexpr CPoint operator-(CPoint other) const { return {x - other.x, y - other.y}; }
  bool operator==(const CPoint&) const = default;
};

struct CSize {
  int cx = 0;
  int cy = 0;

  constexpr CSize() = default;
  constexpr CSize(int width, int height) : cx(width), cy(height) {}
  bool operator==(const CSize&) const = default;
};

/** A rectangle whose right and bottom edges lie just outside it. */
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr CRect(CPoint at, CSize size) : CRect(at.x, at.y, at.x + size.cx, at.y + size.cy) {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint CenterPoint() const { return {left + Width() / 2, top + Height() / 2}; }
  constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
  constexpr bool PtInRect(CPoint point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  constexpr void SetRectEmpty() { *this = {}; }
  constexpr void OffsetRect(int dx, int dy) { *this = {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr void DeflateRect(int dx, int dy) { *this = {left + dx, top + dy, right - dx, bottom - dy}; }
  bool operator==(const CRect&) const = default;
};

}  // namespace korvo
