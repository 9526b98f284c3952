/*
 * Shows static text and pictures with a QLabel that paints its bitmap first and lets the label
 * draw over it. StaticPeer turns the window style into wrapping, alignment and picture placement,
 * and works out the size the content needs. Setting a bitmap repaints the label and reports the
 * change of content.
 */
#include <QLabel>
#include <QPainter>

#include "platform/win/controls.h"
#include "platform/win/qt/alignment.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

class StaticWidget : public QLabel {
 public:
  CBitmap bitmap;
  bool centersImage = false;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The painter in PaintPicture ends when that function returns, as it must before QLabel opens
    // its own on the same widget.
    PaintPicture();
    QLabel::paintEvent(event);
  }

 private:
  void PaintPicture() {
    const CRect area = win::FromQt(rect());
    QPainter painter(this);
    win::PainterDC dc(painter, area);
    const CSize size = bitmap.GetSize();
    // Negative when the picture is larger: 30 pixels in an area of 20 start at -5, so both sides
    // lose the same amount.
    const CPoint centered((area.Width() - size.cx) / 2, (area.Height() - size.cy) / 2);
    dc.DrawBitmap(bitmap, {centersImage ? centered : CPoint(), size});
  }
};

class StaticPeer : public win::Peer {
 public:
  StaticPeer() : Peer(new StaticWidget) {
    label().setTextFormat(Qt::PlainText);
    // Clicks pass through to the widget beneath.
    label().setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  StaticWidget& label() const { return widgetAs<StaticWidget>(); }

  void SetText(const QString& text) override { label().setText(text); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    const bool wraps = (style & SS_WRAP) != 0;
    // The two bits cancel each other: SS_RIGHT in a window with WS_EX_RIGHT aligns to the left.
    const bool atRight = ((style & SS_RIGHT) != 0) != ((exStyle & WS_EX_RIGHT) != 0);
    label().setWordWrap(wraps);
    label().setAlignment(win::TextAlignment((style & SS_CENTER) != 0, atRight) |
                         (wraps ? Qt::AlignTop : Qt::AlignVCenter));
    label().centersImage = (style & SS_CENTERIMAGE) != 0;
  }

  QSize NeededSize(int width) const override {
    // Without text the picture alone sets the size, and the given width is not used.
    if (label().text().isEmpty()) return win::ToQt(label().bitmap.GetSize());
    if (!label().wordWrap()) return label().sizeHint();
    // A word that is wider than the label makes the bounds wider too.
    const QRect bounds = label().fontMetrics().boundingRect(0, 0, width, 0, Qt::TextWordWrap, label().text());
    // For a width of 50 and a single word of 70 pixels, the width returned is about 70, so the
    // caller can tell that the word does not fit.
    return {bounds.width(), label().heightForWidth(width)};
  }
};

}  // namespace

void CStatic::SetBitmap(const CBitmap& bitmap) {
  auto* label = win::WidgetOf<StaticWidget>(*this);
  if (label == nullptr) return;
  label->bitmap = bitmap;
  label->update();
  win::ReportContentChange(*this);
}

CBitmap CStatic::GetBitmap() const {
  const auto* label = win::WidgetOf<StaticWidget>(*this);
  return label != nullptr ? label->bitmap : CBitmap();
}

std::unique_ptr<win::Peer> CStatic::CreatePeer(UINT) { return std::make_unique<StaticPeer>(); }

}  // namespace korvo
