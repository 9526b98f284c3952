#include "platform/win/qt/theme.h"

#include <QApplication>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QToolTip>
#include <array>

#include "platform/win/qt/convert.h"

namespace korvo {
namespace {

// Always light: worlds and the chat's default colours count on dark text over a light ground.
constexpr std::array<COLORREF, COLOR_HIGHLIGHTTEXT + 1> kSystemColors = {
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(28, 32, 38),     // COLOR_WINDOWTEXT
    RGB(243, 244, 246),  // COLOR_BTNFACE
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(190, 195, 203),  // COLOR_BTNSHADOW
    RGB(252, 252, 253),  // COLOR_MENU
    RGB(28, 32, 38),     // COLOR_MENUTEXT
    RGB(138, 144, 153),  // COLOR_GRAYTEXT
    RGB(47, 111, 208),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
};

constexpr std::pair<QPalette::ColorRole, SysColor> kRoles[] = {
    {QPalette::Base, COLOR_WINDOW},           {QPalette::Text, COLOR_WINDOWTEXT},
    {QPalette::WindowText, COLOR_WINDOWTEXT}, {QPalette::ButtonText, COLOR_WINDOWTEXT},
    {QPalette::ToolTipBase, COLOR_WINDOW},    {QPalette::ToolTipText, COLOR_WINDOWTEXT},
    {QPalette::Highlight, COLOR_HIGHLIGHT},   {QPalette::HighlightedText, COLOR_HIGHLIGHTTEXT},
};

constexpr std::pair<QPalette::ColorRole, SysColor> kDisabledRoles[] = {
    {QPalette::Base, COLOR_BTNFACE},        {QPalette::Text, COLOR_GRAYTEXT},
    {QPalette::WindowText, COLOR_GRAYTEXT}, {QPalette::ButtonText, COLOR_GRAYTEXT},
    {QPalette::Highlight, COLOR_BTNSHADOW},
};

/** The toolkit draws a button's text from left to right, which puts the Latin words and the full stop of a
 *  Hebrew sentence at its wrong end. */
class BidirectionalStyle : public QProxyStyle {
 public:
  BidirectionalStyle() : QProxyStyle("Fusion") {}

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole role) const override {
    if (text.isRightToLeft()) flags |= int{Qt::TextForceRightToLeft} | int{Qt::AlignAbsolute};
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
  }
};

}  // namespace

COLORREF GetSysColor(SysColor color) { return kSystemColors.at(color); }

void win::ApplyTheme() {
  QApplication::setStyle(new BidirectionalStyle);
  const QColor face = ToQColor(GetSysColor(COLOR_BTNFACE));
  QPalette palette(face, face);
  for (const auto& [role, color] : kRoles) palette.setColor(role, ToQColor(GetSysColor(color)));
  for (const auto& [role, color] : kDisabledRoles) {
    palette.setColor(QPalette::Disabled, role, ToQColor(GetSysColor(color)));
  }
  QApplication::setPalette(palette);
  QToolTip::setPalette(palette);
  // The style files what it draws by palette, so each new chat window adds pictures that soon go unused.
  constexpr int kPictureCacheKiB = 1024;
  QPixmapCache::setCacheLimit(kPictureCacheKiB);
}

}  // namespace korvo
