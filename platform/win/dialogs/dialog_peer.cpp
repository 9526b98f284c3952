#include "platform/win/dialogs/dialog_peer.h"

#include <QScreen>

#include "platform/win/qt/convert.h"

namespace korvo::win {
namespace {

constexpr double kUnitsPerCharacter = 4;
constexpr double kUnitsPerLine = 8;
constexpr int kLeading = 2;
// A text from outside must not push the buttons off the screen.
constexpr QSize kLargestControl{720, 480};

double AverageCharacterWidth(const QFontMetrics& metrics) {
  const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  return metrics.horizontalAdvance(alphabet) / static_cast<double>(alphabet.size());
}

QSize NeededSizeOf(HWND control, int width) {
  const CWnd* window = CWnd::FromHandle(control);
  return window != nullptr ? FindPeer(*window)->NeededSize(width).boundedTo(kLargestControl) : QSize(0, 0);
}

}  // namespace

void DialogPeer::Arrange(CSize units, std::vector<Slot> controls) {
  units_ = units;
  slots_ = std::move(controls);
  OnChildContentChanged();
}

void DialogPeer::OnChildContentChanged() {
  if (!units_) return;
  const Axis columns = FitColumns();
  const Axis rows = FitRows(columns);
  const CSize size(columns.PixelOf(units_->cx), rows.PixelOf(units_->cy));

  std::vector<CRect> places;
  for (const Slot& slot : slots_) {
    CRect& place = places.emplace_back(columns.PixelOf(slot.units.left), rows.PixelOf(slot.units.top),
                                       columns.PixelOf(slot.units.right), rows.PixelOf(slot.units.bottom));
    if (widget()->isRightToLeft()) place.OffsetRect(size.cx - place.right - place.left, 0);
  }
  // What the dialog's own code has moved stays so, as long as every text still fits.
  if (places == places_ && size == size_) return;
  places_ = places;
  size_ = size;
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    if (CWnd* control = CWnd::FromHandle(slots_[index].control)) control->MoveWindow(places[index]);
  }
  Resize(size);
}

Axis DialogPeer::FitColumns() {
  const double pixelsPerUnit = AverageCharacterWidth(widget()->fontMetrics()) / kUnitsPerCharacter;
  std::vector<Axis::Span> spans;
  for (Slot& slot : slots_) {
    const int width = static_cast<int>(slot.units.Width() * pixelsPerUnit);
    slot.needed.setWidth(std::max(slot.needed.width(), NeededSizeOf(slot.control, width).width()));
    spans.push_back({slot.units.left, slot.units.right, slot.needed.width()});
  }
  return {std::move(spans), units_->cx, pixelsPerUnit};
}

Axis DialogPeer::FitRows(const Axis& columns) {
  std::vector<Axis::Span> spans;
  for (Slot& slot : slots_) {
    const int width = columns.PixelOf(slot.units.right) - columns.PixelOf(slot.units.left);
    slot.needed.setHeight(std::max(slot.needed.height(), NeededSizeOf(slot.control, width).height()));
    spans.push_back({slot.units.top, slot.units.bottom, slot.needed.height()});
  }
  return {std::move(spans), units_->cy, (widget()->fontMetrics().height() + kLeading) / kUnitsPerLine};
}

void DialogPeer::Resize(CSize size) {
  QPoint position = widget()->geometry().topLeft();
  const bool stillCentered = !centeredAt_ || (*centeredAt_ == position && !widget()->isVisible());
  if (stillCentered) centeredAt_ = position = CenteredPosition(ToQt(size));
  if (CWnd* dialog = window()) dialog->MoveWindow({FromQt(position), size});
}

QPoint DialogPeer::CenteredPosition(QSize size) const {
  const QWidget* owner = widget()->parentWidget();
  const bool overOwner = owner != nullptr && owner->isVisible();
  const QRect screen = (overOwner ? owner : widget())->screen()->availableGeometry();
  QRect place(QPoint(), size);
  place.moveCenter(overOwner ? owner->geometry().center() : screen.center());
  place.moveRight(std::min(place.right(), screen.right()));
  place.moveBottom(std::min(place.bottom(), screen.bottom()));
  return {std::max(place.left(), screen.left()), std::max(place.top(), screen.top())};
}

}  // namespace korvo::win
