#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/geometry.h"
#include "platform/win/types.h"

// Fonts and pictures are values: copy them freely. Whatever is given one keeps its own copy.

namespace korvo {

class CWnd;

namespace win {
struct Canvas;
class Picture;
}  // namespace win

enum SysColor {
  COLOR_WINDOW,
  COLOR_WINDOWTEXT,
  COLOR_BTNFACE,
  COLOR_BTNHIGHLIGHT,
  COLOR_BTNSHADOW,
  COLOR_MENU,
  COLOR_MENUTEXT,
  COLOR_GRAYTEXT,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
};

/** Needs no WindowSystem. */
COLORREF GetSysColor(SysColor color);

/** Logical pixels to the inch, whatever the screen's scale. */
inline constexpr int kPixelsPerInch = 96;

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct LOGFONT {
  int lfHeight = 0;  // pixels: of a whole line when positive, of the type when negative; 0 is the system's
  int lfWeight = FW_NORMAL;
  bool lfItalic = false;
  std::string lfFaceName;  // the closest installed face is used; empty is the system's

  bool operator==(const LOGFONT&) const = default;
};

/** A font; at first the one that the system uses for menus and dialogs. Needs no WindowSystem. */
class CFont {
 public:
  CFont() = default;
  explicit CFont(LOGFONT description) : description_(std::move(description)) {}
  const LOGFONT& GetLogFont() const { return description_; }

 private:
  LOGFONT description_;
};

/** A bitmap or icon: the drawing resources/images/NAME.svg, whose width and height give its size and
 *  whose unpainted parts are transparent. */
class CBitmap {
 public:
  CBitmap() = default;
  explicit CBitmap(std::string_view name) { LoadBitmap(name); }

  /** False, leaving the bitmap empty, when there is no such picture. Each file is read once. */
  bool LoadBitmap(std::string_view name);
  bool IsEmpty() const { return picture_ == nullptr; }
  std::string GetName() const;
  CSize GetSize() const;
  const win::Picture* picture() const { return picture_; }

 private:
  const win::Picture* picture_ = nullptr;
};

/** Pictures of one size, for the tabs or rows of a control. */
class CImageList {
 public:
  CImageList() = default;
  explicit CImageList(CSize imageSize) : imageSize_(imageSize) {}

  /** The new image's index, or -1 for an empty bitmap. */
  int Add(const CBitmap& bitmap);
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  CSize GetImageSize() const { return imageSize_; }
  /** Empty for an index outside the list. */
  CBitmap GetImage(int index) const;

 private:
  CSize imageSize_;
  std::vector<CBitmap> images_;
};

// CDC::DrawText.
inline constexpr UINT DT_LEFT = 0;
inline constexpr UINT DT_CENTER = 1 << 0;
inline constexpr UINT DT_RIGHT = 1 << 1;
inline constexpr UINT DT_VCENTER = 1 << 2;
inline constexpr UINT DT_SINGLELINE = 1 << 3;
inline constexpr UINT DT_NOPREFIX = 0;  // "&" is always drawn as it is
inline constexpr UINT DT_END_ELLIPSIS = 1 << 4;

// CDC::DrawEdge.
inline constexpr UINT BF_LEFT = 1 << 0;
inline constexpr UINT BF_TOP = 1 << 1;
inline constexpr UINT BF_RIGHT = 1 << 2;
inline constexpr UINT BF_BOTTOM = 1 << 3;

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAveCharWidth = 0;
};

/** Something to draw on, in client coordinates. It starts with its window's font. */
class CDC {
 public:
  explicit CDC(std::unique_ptr<win::Canvas> canvas);
  ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  /** Each returns what it replaces. */
  CFont SelectObject(const CFont& font);
  COLORREF SetTextColor(COLORREF color);

  /** The part that is being painted. */
  CRect GetClipBox() const;
  TEXTMETRIC GetTextMetrics() const;
  CSize GetTextExtent(std::string_view text) const;

  void FillSolidRect(const CRect& rect, COLORREF color);
  /** A frame of one pixel, just inside the rectangle. */
  void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
  /** A raised edge on the sides named by BF_ flags. */
  void DrawEdge(const CRect& rect, UINT sides);
  /** Draws the letters only, over what is there. */
  void DrawText(std::string_view text, const CRect& rect, UINT format);
  /** Scales the picture to the rectangle. An empty one draws nothing. */
  void DrawBitmap(const CBitmap& bitmap, const CRect& rect);

 private:
  std::unique_ptr<win::Canvas> canvas_;
};

/** Draws on a window, inside its WM_PAINT handler. */
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
};

/** Measures text for a window, or for the screen with null. What is drawn on it is not seen. */
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
};

}  // namespace korvo
