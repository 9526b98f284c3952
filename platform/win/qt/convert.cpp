#include "platform/win/qt/convert.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>

#include "platform/win/qt/picture.h"
#include "platform/win/text.h"

namespace korvo::win {
namespace {

/** The size of type whose lines are `height` pixels high. */
int PixelSizeForLineHeight(QFont font, int height) {
  constexpr int kProbeSize = 100;
  font.setPixelSize(kProbeSize);
  return std::max(1, qRound(height * static_cast<double>(kProbeSize) / QFontMetricsF(font).height()));
}

}  // namespace

QString ToQString(std::string_view text) { return QString::fromStdString(ToUtf8(text)); }

std::string FromQString(const QString& text) { return text.toStdString(); }

QString EscapeMnemonics(QString text) { return text.replace('&', "&&"); }

QString EscapeToolTip(const QString& text) {
  // Short tips stay on one line; the toolkit would otherwise break them at almost every blank.
  constexpr int kLongestUnbroken = 80;
  if (text.isEmpty()) return {};
  const QString spacing = text.size() > kLongestUnbroken ? "pre-wrap" : "pre";
  // A tip reads the way the application does unless it says otherwise.
  const QString direction = text.isRightToLeft() ? " dir='rtl'" : "";
  return "<p" + direction + " style='white-space:" + spacing + "'>" + text.toHtmlEscaped() + "</p>";
}

QFont ToQt(const CFont& font) {
  const LOGFONT& description = font.GetLogFont();
  QFont result = QApplication::font();
  if (!description.lfFaceName.empty()) result.setFamilies({ToQString(description.lfFaceName)});
  result.setBold(description.lfWeight >= FW_BOLD);
  result.setItalic(description.lfItalic);
  if (description.lfHeight > 0) result.setPixelSize(PixelSizeForLineHeight(result, description.lfHeight));
  if (description.lfHeight < 0) result.setPixelSize(-description.lfHeight);
  return result;
}

CFont FromQt(const QFont& font) {
  return CFont({-QFontInfo(font).pixelSize(), font.bold() ? FW_BOLD : FW_NORMAL, font.italic(),
                FromQString(font.family())});
}

QIcon ToQt(const CBitmap& bitmap) { return bitmap.IsEmpty() ? QIcon() : bitmap.picture()->Icon(); }

}  // namespace korvo::win
