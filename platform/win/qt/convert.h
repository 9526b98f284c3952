#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

#include "platform/win/drawing.h"

// For the platform layer only: between our values and the toolkit's.

class QPainter;

namespace korvo::win {

/** Decodes by the rule of text.h. */
QString ToQString(std::string_view text);
/** As UTF-8. */
std::string FromQString(const QString& text);
/** For buttons, tabs and menus, which would take "&" as the mark of a shortcut. */
QString EscapeMnemonics(QString text);
/** For tooltips, which would take the text as markup. */
QString EscapeToolTip(const QString& text);

inline QPoint ToQt(CPoint point) { return {point.x, point.y}; }
inline QSize ToQt(CSize size) { return {size.cx, size.cy}; }
inline QRect ToQt(const CRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }
inline CPoint FromQt(QPoint point) { return {point.x(), point.y()}; }
inline CSize FromQt(QSize size) { return {size.width(), size.height()}; }
inline CRect FromQt(const QRect& rect) { return {FromQt(rect.topLeft()), FromQt(rect.size())}; }

inline QColor ToQColor(COLORREF color) { return {GetRValue(color), GetGValue(color), GetBValue(color)}; }
inline COLORREF FromQt(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

QFont ToQt(const CFont& font);
CFont FromQt(const QFont& font);

/** Sharp at every size and scale; null for an empty bitmap. */
QIcon ToQt(const CBitmap& bitmap);

/** A CDC over a painter that is already at work, whose state it restores in the end. */
class PainterDC : public CDC {
 public:
  PainterDC(QPainter& painter, const CRect& clipBox);
};

}  // namespace korvo::win
