// Where the rows of a list view lie, and how they look.

#include "platform/win/list/list_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/picture.h"

namespace korvo::win {
namespace {

constexpr int kTextMargin = 3;
constexpr int kRowPadding = 6;
constexpr int kIconCellWidth = 92;
constexpr int kIconViewScale = 2;
constexpr int kFaintSelectionAlpha = 56;

}  // namespace

ListWidget::ListWidget() {
  InstallListAccessibility();
  setFrameShape(QFrame::NoFrame);
  setContextMenuPolicy(Qt::NoContextMenu);
  header_.setModel(&columns_);
  // Lets a column be given the width 0, which CListCtrl::SetColumnWidth() also uses for negative
  // widths.
  header_.setMinimumSectionSize(0);
  header_.setTextElideMode(Qt::ElideRight);
  header_.setFocusPolicy(Qt::NoFocus);
  // A column's width changes the length of the header, and with it the width of the cells and the
  // sideways scrolling.
  connect(&header_, &QHeaderView::sectionResized, &header_, [this] { Arrange(); });
  connect(&header_, &QHeaderView::sectionCountChanged, &header_, [this] { PlaceHeader(); });
  connect(&header_, &QHeaderView::sectionClicked, &header_, [this](int column) {
    NMLISTVIEW click;
    click.iSubItem = column;
    Notify(LVN_COLUMNCLICK, click);
  });
}

void ListWidget::SetStyle(UINT style) {
  // The exclusive or of the old and new styles leaves the bits that changed, so this is true when
  // the list switches between report and icons, in either direction.
  const bool reshaped = ((std::exchange(style_, style) ^ style) & LVS_REPORT) != 0;
  // In a dialog the list needs an outline; on a page it fills the pane.
  setFrameShape(HasStyle(WS_TABSTOP) ? QFrame::StyledPanel : QFrame::NoFrame);
  header_.setDefaultAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
  header_.setSectionsClickable(!HasStyle(LVS_NOSORTHEADER));
  header_.setVisible(HasStyle(LVS_REPORT));
  // The header comes first, since its margin changes the size of the viewport from which Arrange()
  // works out the scrolling.
  PlaceHeader();
  Arrange();
  // Icons are a list of one column, without titles.
  if (reshaped) TellTable(QAccessibleTableModelChangeEvent::ModelReset);
}

void ListWidget::SetImages(const CImageList* images) {
  images_ = images;
  // The height of the images is part of the height of the cells, so new images can move every row.
  Arrange();
}

void ListWidget::SetColor(QPalette::ColorRole role, const QColor& color) {
  // The header keeps the system's colours.
  QPalette colors = viewport()->palette();
  if (colors.color(role) == color) return;
  colors.setColor(role, color);
  viewport()->setPalette(colors);
}

void ListWidget::PlaceHeader() {
  const int height = HasStyle(LVS_REPORT) ? fontMetrics().height() + kRowPadding + 2 : 0;
  // A change of the margin resizes the viewport, which leads back here through resizeEvent(). The
  // comparison ends that circle, as the margin then has the right height.
  if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
  const QRect below = viewport()->geometry();
  // The header fills the margin just above the viewport: with the viewport's top at 30 and a
  // height of 30, it starts at 0.
  header_.setGeometry(below.left(), below.top() - height, below.width(), height);
}

void ListWidget::Arrange() {
  const QSize cell = CellSize();
  const QSize view = viewport()->size();
  // Rounded up, so that a last line partly filled counts: 10 rows at 4 a line are (10 + 3) / 4 = 3
  // lines.
  const int lines = (rows_.count() + CellsPerLine() - 1) / CellsPerLine();
  // The range is what does not fit: 3 lines of 100 in a view of 200 can be scrolled by 100, and a
  // list that fits by 0.
  verticalScrollBar()->setRange(0, std::max(lines * cell.height() - view.height(), 0));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(cell.height());
  horizontalScrollBar()->setRange(0, HasStyle(LVS_REPORT) ? std::max(header_.length() - view.width(), 0) : 0);
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(cell.height());
  viewport()->update();
}

void ListWidget::resizeEvent(QResizeEvent*) {
  PlaceHeader();
  Arrange();
}

void ListWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // The heights of the header and of the cells come from the font, so both are worked out again.
  if (event->type() != QEvent::FontChange) return;
  header_.setFont(font());
  PlaceHeader();
  Arrange();
}

void ListWidget::scrollContentsBy(int, int) {
  // The distances moved are not needed, since CellOf() reads the scroll bars themselves. The
  // header gets the same offset, or the titles would drift away from their columns.
  header_.setOffset(horizontalScrollBar()->value());
  viewport()->update();
}

QSize ListWidget::ImageSize() const {
  const QSize size = images_ != nullptr ? ToQt(images_->GetImageSize()) : QSize(0, 0);
  // In the view of icons an image of 16 by 16 takes up 32 by 32.
  return HasStyle(LVS_REPORT) ? size : size * kIconViewScale;
}

QSize ListWidget::CellSize() const {
  const int text = fontMetrics().height();
  if (!HasStyle(LVS_REPORT)) return {kIconCellWidth, ImageSize().height() + text + 2 * kRowPadding};
  // The width is at least 1 even without columns, because RowAt() divides by it.
  return {std::max(header_.length(), 1), std::max(text, ImageSize().height()) + kRowPadding};
}

int ListWidget::CellsPerLine() const {
  // At least 1 in a very narrow window too, as this is used as a divisor.
  return HasStyle(LVS_REPORT) ? 1 : std::max(viewport()->width() / kIconCellWidth, 1);
}

/** As if the list read from left to right. */
QRect ListWidget::CellOf(int row) const {
  const QSize size = CellSize();
  return {QPoint(row % CellsPerLine() * size.width() - horizontalScrollBar()->value(),
                 row / CellsPerLine() * size.height() - verticalScrollBar()->value()),
          size};
}

QRect ListWidget::Mirrored(const QRect& rect) const {
  return QStyle::visualRect(layoutDirection(), viewport()->rect(), rect);
}

QRect ListWidget::IconRect(int row) const {
  const QRect cell = CellOf(row);
  const QSize size = ImageSize();
  // In a report the image is at the left edge and centred in height; among icons it is centred in
  // width, under the padding.
  const QPoint offset = HasStyle(LVS_REPORT) ? QPoint(0, (cell.height() - size.height()) / 2)
                                             : QPoint((cell.width() - size.width()) / 2, kRowPadding);
  return Mirrored({cell.topLeft() + offset, size});
}

QRect ListWidget::TextRect(int row, int column) const {
  const QRect cell = CellOf(row);
  // Among icons there is one text, below the image, and the column is not looked at.
  if (!HasStyle(LVS_REPORT)) return Mirrored(cell.adjusted(0, ImageSize().height() + kRowPadding, 0, 0));
  const int indent = column == 0 ? ImageSize().width() : 0;
  // The section's position does not include scrolling; cell.left() already has it taken off. A
  // first column narrower than the image gets the width 0 rather than a negative one.
  return Mirrored({cell.left() + header_.sectionPosition(column) + indent, cell.top(),
                   std::max(header_.sectionSize(column) - indent, 0), cell.height()});
}

int ListWidget::RowAt(QPoint point) const {
  if (!viewport()->rect().contains(point)) return -1;
  // The point is mirrored back first, because CellOf() counts from left to right, and is then
  // taken relative to the first cell, which includes the scrolling.
  const QPoint offset = QStyle::visualPos(layoutDirection(), viewport()->rect(), point) - CellOf(0).topLeft();
  const int place = offset.x() / CellSize().width();
  const int row = offset.y() / CellSize().height() * CellsPerLine() + place;
  // Without the test of the place, the strip to the right of the last cell would count as the
  // first cell of the next line: in a view 300 wide, x = 290 gives place 3 of 3.
  return place < CellsPerLine() && rows_.Has(row) ? row : -1;
}

void ListWidget::Reveal(int row) {
  if (!rows_.Has(row)) return;
  const QRect cell = CellOf(row);
  const int beyond = std::max(cell.bottom() + 1 - viewport()->height(), 0);
  // A row above the view has a negative top, which scrolls back by that much. One below scrolls by
  // what sticks out: top 190 and height 20 in a view of 200 give 10. A row in full view gives 0,
  // and one taller than the view is aligned at its top.
  verticalScrollBar()->setValue(verticalScrollBar()->value() + std::min(cell.top(), beyond));
}

void ListWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setFont(font());
  painter.fillRect(event->rect(), viewport()->palette().base());
  // Painting starts at the first line the damaged area touches, so the cost depends on what is
  // shown and not on the length of the list.
  const int firstLine = (event->rect().top() + verticalScrollBar()->value()) / CellSize().height();
  for (int row = firstLine * CellsPerLine(); rows_.Has(row) && CellOf(row).top() <= event->rect().bottom();
       ++row) {
    if (!HasStyle(LVS_OWNERDRAWFIXED)) {
      PaintRow(painter, row);
    } else if (peer_ != nullptr) {
      peer_->SendDrawItem(painter, {.itemID = row,
                                    .itemState = rows_.IsSelected(row) ? ODS_SELECTED : 0,
                                    .rcItem = FromQt(ItemRect(row)),
                                    .itemData = rows_.DataAt(row)});
    }
  }
}

void ListWidget::PaintRow(QPainter& painter, int row) const {
  const QPalette& colors = viewport()->palette();
  // Without the keyboard the selection is painted only under LVS_SHOWSELALWAYS, and then in the
  // faint colour alone.
  const bool selected = rows_.IsSelected(row) && (hasFocus() || HasStyle(LVS_SHOWSELALWAYS));
  const bool strong = selected && hasFocus();
  if (selected) {
    QColor faint = colors.color(QPalette::Highlight);
    faint.setAlpha(kFaintSelectionAlpha);
    painter.fillRect(ItemRect(row), faint);
  }
  // The picture keeps the faint ground, against which its own colours still show.
  if (strong) {
    const int last = HasStyle(LVS_REPORT) ? std::max(header_.count() - 1, 0) : 0;
    // Joining the first and last text rectangles covers the columns between them as well, but
    // leaves out the image.
    painter.fillRect(TextRect(row, 0) | TextRect(row, last), colors.color(QPalette::Highlight));
  }
  const CBitmap image = images_ != nullptr ? images_->GetImage(rows_.At(row)->image) : CBitmap();
  if (!image.IsEmpty()) image.picture()->Draw(painter, IconRect(row));

  painter.setPen(colors.color(strong ? QPalette::HighlightedText : QPalette::Text));
  const int columns = HasStyle(LVS_REPORT) ? header_.count() : 1;
  for (int column = 0; column < columns; ++column) PaintText(painter, row, column);
}

void ListWidget::PaintText(QPainter& painter, int row, int column) const {
  const QRect rect = TextRect(row, column).adjusted(kTextMargin, 0, -kTextMargin, 0);
  // A narrow or zero-width column has nothing left once the margins are taken off.
  if (rect.width() <= 0) return;
  const QString text = ToQString(rows_.At(row)->Text(column));
  const Qt::Alignment side = HasStyle(LVS_REPORT) ? Qt::AlignLeft : Qt::AlignHCenter;
  const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), side | Qt::AlignVCenter);
  // The side on which a text lies comes from the list's direction, worked out above, while the
  // order within the text follows its own script.
  painter.setLayoutDirection(Qt::LayoutDirectionAuto);
  painter.drawText(rect, alignment.toInt() | Qt::TextSingleLine,
                   fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

}  // namespace korvo::win
