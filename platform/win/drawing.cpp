#include "platform/win/drawing.h"

#include <QApplication>
#include <QPainter>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"
#include "platform/win/qt/picture.h"
#include "platform/win/window_state.h"

namespace korvo {

using win::FromQt;
using win::ToQColor;
using win::ToQt;

struct win::Canvas {
  /** Borrows a painter. */
  Canvas(QPainter& borrowed, const CRect& clip) : painter(borrowed), clipBox(clip) { Begin(); }

  /** Paints on the widget, or only measures for it when there is no `area` to paint. */
  Canvas(QWidget* widget, std::optional<CRect> area) : painter(own), clipBox(area.value_or(CRect())) {
    if (widget != nullptr && area) {
      own.begin(widget);
    } else {
      scratch = QImage(1, 1, QImage::Format_RGB32);
      own.begin(&scratch);
      own.setFont(QFont(widget != nullptr ? widget->font() : QApplication::font(), &scratch));
    }
    Begin();
  }

  ~Canvas() { painter.restore(); }

  void Begin() {
    painter.save();
    // Left and right mean the sides of the screen here.
    painter.setLayoutDirection(Qt::LayoutDirectionAuto);
    font = FromQt(painter.font());
  }

  QImage scratch;
  QPainter own;
  QPainter& painter;
  CRect clipBox;
  CFont font;
  COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
};

namespace {

std::unique_ptr<win::Canvas> CanvasOf(const CWnd* window, bool painting) {
  const win::Peer* peer = window != nullptr ? win::FindPeer(*window) : nullptr;
  if (peer == nullptr) return std::make_unique<win::Canvas>(nullptr, std::nullopt);
  return std::make_unique<win::Canvas>(peer->ClientWidget(),
                                       painting ? win::WindowState::Of(*window).paintedArea : std::nullopt);
}

int TextFlags(UINT format) {
  constexpr std::pair<UINT, int> kFlags[] = {
      {DT_CENTER, Qt::AlignHCenter},
      {DT_RIGHT, Qt::AlignRight},
      {DT_VCENTER, Qt::AlignVCenter},
      {DT_SINGLELINE, Qt::TextSingleLine},
  };
  int flags = Qt::AlignAbsolute;
  if ((format & (DT_CENTER | DT_RIGHT)) == 0) flags |= Qt::AlignLeft;
  for (const auto& [ours, theirs] : kFlags) {
    if ((format & ours) != 0) flags |= theirs;
  }
  return flags;
}

void DrawSides(CDC& dc, const CRect& r, UINT sides, COLORREF topLeft, COLORREF bottomRight) {
  if ((sides & BF_LEFT) != 0) dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
  if ((sides & BF_TOP) != 0) dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, topLeft);
  if ((sides & BF_RIGHT) != 0) dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  if ((sides & BF_BOTTOM) != 0) dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

}  // namespace

bool CBitmap::LoadBitmap(std::string_view name) {
  picture_ = win::Picture::Find(name);
  return !IsEmpty();
}

std::string CBitmap::GetName() const { return IsEmpty() ? std::string() : picture_->name(); }

CSize CBitmap::GetSize() const { return IsEmpty() ? CSize() : FromQt(picture_->size()); }

int CImageList::Add(const CBitmap& bitmap) {
  if (bitmap.IsEmpty()) return -1;
  images_.push_back(bitmap);
  return GetImageCount() - 1;
}

CBitmap CImageList::GetImage(int index) const {
  return index >= 0 && index < GetImageCount() ? images_[index] : CBitmap();
}

CDC::CDC(std::unique_ptr<win::Canvas> canvas) : canvas_(std::move(canvas)) {}
CDC::~CDC() = default;

CFont CDC::SelectObject(const CFont& font) {
  canvas_->painter.setFont(ToQt(font));
  return std::exchange(canvas_->font, font);
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(canvas_->textColor, color); }

CRect CDC::GetClipBox() const { return canvas_->clipBox; }

TEXTMETRIC CDC::GetTextMetrics() const {
  const QFontMetrics metrics = canvas_->painter.fontMetrics();
  return {metrics.height(), metrics.averageCharWidth()};
}

CSize CDC::GetTextExtent(std::string_view text) const {
  const QFontMetrics metrics = canvas_->painter.fontMetrics();
  return {metrics.horizontalAdvance(win::ToQString(text)), metrics.height()};
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
  canvas_->painter.fillRect(ToQt(rect), ToQColor(color));
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
  DrawSides(*this, rect, BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM, topLeft, bottomRight);
}

void CDC::DrawEdge(const CRect& rect, UINT sides) {
  DrawSides(*this, rect, sides, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void CDC::DrawText(std::string_view text, const CRect& rect, UINT format) {
  QPainter& painter = canvas_->painter;
  QString shown = win::ToQString(text);
  if ((format & DT_END_ELLIPSIS) != 0)
    shown = painter.fontMetrics().elidedText(shown, Qt::ElideRight, rect.Width());
  painter.setPen(ToQColor(canvas_->textColor));
  painter.drawText(ToQt(rect), TextFlags(format), shown);
}

void CDC::DrawBitmap(const CBitmap& bitmap, const CRect& rect) {
  if (!bitmap.IsEmpty()) bitmap.picture()->Draw(canvas_->painter, ToQt(rect));
}

CPaintDC::CPaintDC(CWnd* window) : CDC(CanvasOf(window, true)) {}

CClientDC::CClientDC(CWnd* window) : CDC(CanvasOf(window, false)) {}

win::PainterDC::PainterDC(QPainter& painter, const CRect& clipBox)
    : CDC(std::make_unique<Canvas>(painter, clipBox)) {}

}  // namespace korvo
