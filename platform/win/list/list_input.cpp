// What the mouse and the keys do in a list view.
//
// A notification may open a menu, during which rows come and go. So no index is kept across one: the row that
// is being clicked is the one with the focus, and is looked up again.

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/win/list/list_widget.h"
#include "platform/win/qt/convert.h"

namespace korvo::win {
namespace {

// The state of a row that is both selected and focused, as a plain press leaves it.
constexpr UINT kCurrent = LVIS_SELECTED | LVIS_FOCUSED;
constexpr Qt::KeyboardModifiers kSelectingKeys = Qt::ShiftModifier | Qt::ControlModifier;

NMLISTVIEW RecordOf(int row) {
  NMLISTVIEW record;
  record.iItem = row;
  return record;
}

/** Edits a label in place. It goes with Enter, Escape or the focus, and only Escape drops the text. */
class LabelEditor : public QLineEdit {
 public:
  LabelEditor(QWidget* parent, std::function<void(const QString&)> accept)
      : QLineEdit(parent), accept_(std::move(accept)) {
    setContextMenuPolicy(Qt::NoContextMenu);
  }

 private:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
      return QLineEdit::keyPressEvent(event);
    // Dropping the callback before the focus moves is what makes Escape discard the text. All
    // three keys then leave by the same way: the focus goes to the parent, and focusOutEvent()
    // ends the edit.
    if (key == Qt::Key_Escape) accept_ = nullptr;
    parentWidget()->setFocus();
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    hide();
    // The editor is still inside its own event handler, so it cannot be deleted at once.
    deleteLater();
    // The callback is taken out before it is called. It may move the focus again, and a second
    // focusOutEvent() then finds nothing to call.
    if (const auto accept = std::exchange(accept_, nullptr)) accept(text());
  }

  std::function<void(const QString&)> accept_;
};

}  // namespace

LRESULT ListWidget::Notify(UINT code, NMLISTVIEW record) const {
  // Without a peer the answer is 0, which EditLabel() takes as a refusal of the new text.
  return peer_ != nullptr ? peer_->SendNotify(code, record) : 0;
}

void ListWidget::AnnounceChange(int row, UINT from, UINT to) const {
  // An earlier notification may have removed the row, and -1 stands for no row; neither is
  // announced.
  if (!rows_.Has(row)) return;
  NMLISTVIEW change = RecordOf(row);
  change.uOldState = from;
  change.uNewState = to;
  Notify(LVN_ITEMCHANGING, change);
}

UINT ListWidget::StateOf(int row) const {
  if (!rows_.Has(row)) return 0;
  return (rows_.IsSelected(row) ? LVIS_SELECTED : 0) | (rows_.focus() == row ? LVIS_FOCUSED : 0);
}

// The mask says which bits to change and the state gives their new values; bits outside the mask
// stay. With both bits in the mask and LVIS_SELECTED alone as the state, the row is selected and
// loses the focus if it had it.
void ListWidget::SetState(int row, UINT state, UINT mask) {
  if (!rows_.Has(row)) return;
  // In a list of single selection the other rows are cleared first, but just when this row is
  // being selected, not when it is being released.
  if ((mask & state & LVIS_SELECTED) != 0 && HasStyle(LVS_SINGLESEL)) rows_.ClearSelection();
  if ((mask & LVIS_SELECTED) != 0) rows_.Select(row, (state & LVIS_SELECTED) != 0);
  if ((mask & state & LVIS_FOCUSED) != 0) {
    rows_.SetFocus(row);
  } else if ((mask & LVIS_FOCUSED) != 0 && rows_.focus() == row) {
    rows_.SetFocus(-1);
  }
  viewport()->update();
  TellState();
}

void ListWidget::SelectOnly(int row) {
  rows_.ClearSelection();
  rows_.SetAnchor(row);
  SetState(row, kCurrent, kCurrent);
  viewport()->update();
  // With no row to choose, SetState tells nothing; the rows that lost the selection are told of it now.
  if (!rows_.Has(row)) TellState();
}

void ListWidget::ExtendSelection(int row, Qt::KeyboardModifiers keys) {
  const int anchor = rows_.anchor();
  // A range is chosen afresh from the anchor, which stays put: with the anchor at 2, Shift on row
  // 5 selects 2 to 5, and Shift on row 3 after that selects 2 and 3. Without Shift, or without an
  // anchor, the row is toggled and becomes the anchor.
  if (keys.testFlag(Qt::ShiftModifier) && anchor >= 0) {
    rows_.ClearSelection();
    for (int each = std::min(anchor, row); each <= std::max(anchor, row); ++each) rows_.Select(each, true);
  } else {
    rows_.Select(row, !rows_.IsSelected(row));
    rows_.SetAnchor(row);
  }
  SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const int row = RowAt(event->position().toPoint());
  const bool left = event->button() == Qt::LeftButton;
  const bool extending = left && !HasStyle(LVS_SINGLESEL) && (event->modifiers() & kSelectingKeys) != 0;
  // Whether the row was selected must be noted before the press changes the selection, since the
  // release decides by it.
  press_ = {event->button(), row >= 0 && !extending, rows_.IsSelected(row)};
  if (extending) {
    if (row >= 0) ExtendSelection(row, event->modifiers());
  } else if (press_.wasSelected) {
    // Pressing a row that is already selected keeps the whole selection for now, so that a right
    // click or a double click can act on all of it. A plain left click narrows it in
    // ConfirmSelection() on release.
    SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (left && row >= 0) {
    SelectByPress(row);
  } else {
    // Reached by the right button on an unselected row, or by a press on empty ground, where row
    // -1 clears the selection.
    SelectOnly(row);
  }
}

void ListWidget::SelectByPress(int row) {
  const int previous = rows_.focus();
  rows_.ClearSelection();
  // The focus is set before the announcement so that the row can be found again after it, at
  // whatever index it then has.
  rows_.SetFocus(row);
  AnnounceChange(row, 0, kCurrent);
  SelectOnly(rows_.focus());
  if (previous != row) AnnounceChange(previous, LVIS_FOCUSED, 0);
}

void ListWidget::ConfirmSelection() {
  AnnounceChange(rows_.focus(), kCurrent, kCurrent);
  // A row selected by this very press is already the only one. If rows 1, 2 and 3 were selected
  // and 2 is clicked, the selection shrinks to row 2 here.
  if (HasStyle(LVS_SINGLESEL) || !press_.wasSelected) return;
  AnnounceChange(rows_.focus(), LVIS_SELECTED, 0);
  SelectOnly(rows_.focus());
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing a button other than the one last pressed does not end the press.
  if (event->button() != press_.button) return;
  press_.button = Qt::NoButton;
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::RightButton || press_.doubled) {
    Notify(press_.doubled ? NM_DBLCLK : NM_RCLICK, RecordOf(RowAt(point)));
    return;
  }
  // The row under the mouse must be both selected and focused. A release over a neighbouring row
  // fails this, as the focus stayed on the pressed one.
  const bool onPressedRow = press_.plain && StateOf(RowAt(point)) == kCurrent;
  if (onPressedRow) ConfirmSelection();
  Notify(NM_CLICK, RecordOf(RowAt(point)));
  // A label is edited on a click on its text, not its icon, in a row that was selected before the
  // press. The list must also still have the keyboard, which a notification may have taken away.
  const bool secondClick = onPressedRow && press_.wasSelected && TextRect(rows_.focus(), 0).contains(point);
  if (secondClick && HasStyle(LVS_EDITLABELS) && hasFocus()) EditLabel();
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  // A double click with another button, or on a row not yet selected, counts as an ordinary press.
  // Otherwise the press is just marked, and the release sends NM_DBLCLK in place of a click.
  if (event->button() != Qt::LeftButton || (row >= 0 && !rows_.IsSelected(row)))
    return mousePressEvent(event);
  press_ = {.button = Qt::LeftButton, .doubled = true};
}

void ListWidget::EditLabel() {
  const int row = rows_.focus();
  if (row < 0) return;
  auto* editor = new LabelEditor(viewport(), [this](const QString& text) {
    // The row is found through the focus, both when the edit ends and again after the
    // notification, because either may come after rows have gone.
    if (rows_.focus() < 0) return;
    NMLISTVIEW edit = RecordOf(rows_.focus());
    edit.text = FromQString(text);
    if (Notify(LVN_ENDLABELEDIT, edit) == 0) return;
    if (ListRow* edited = rows_.At(rows_.focus())) edited->texts.front() = edit.text;
    ChangedText(rows_.focus(), 0);
  });
  editor->setText(ToQString(rows_.At(row)->Text(0)));
  editor->selectAll();
  editor->setGeometry(TextRect(row, 0));
  editor->show();
  editor->setFocus();
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
  // An empty list must not reach TargetOfKey(): its range would run from 0 to -1, which std::clamp
  // does not allow.
  const int row = rows_.count() > 0 ? TargetOfKey(*event) : -1;
  if (row < 0) return QAbstractScrollArea::keyPressEvent(event);
  // A typed capital letter comes with Shift as well; as it has text, it searches for a row instead
  // of extending the selection.
  if (!HasStyle(LVS_SINGLESEL) && event->text().isEmpty() && event->modifiers().testFlag(Qt::ShiftModifier)) {
    ExtendSelection(row, event->modifiers());
  } else {
    SelectOnly(row);
  }
  Reveal(row);
}

int ListWidget::TargetOfKey(const QKeyEvent& event) const {
  const int line = CellsPerLine();
  // A page has at least one line, even in a very low window. With 10 lines in view and 4 icons a
  // line, it moves by 40 rows.
  const int page = std::max(viewport()->height() / CellSize().height(), 1) * line;
  const int rightwards = isRightToLeft() ? -1 : 1;
  const auto moved = [this](int by) {
    // Without a focus, the first such key goes to row 0. Otherwise the move stops at the ends:
    // from row 8 of 10, a step of 4 lands on 9.
    return rows_.focus() < 0 ? 0 : std::clamp(rows_.focus() + by, 0, rows_.count() - 1);
  };
  switch (event.key()) {
    case Qt::Key_Up: return moved(-line);
    case Qt::Key_Down: return moved(line);
    // In a report, -1 hands Left and Right to the scroll area, which scrolls sideways. Among icons
    // that read from right to left, Left goes on to the next row.
    case Qt::Key_Left: return HasStyle(LVS_REPORT) ? -1 : moved(-rightwards);
    case Qt::Key_Right: return HasStyle(LVS_REPORT) ? -1 : moved(rightwards);
    case Qt::Key_PageUp: return moved(-page);
    case Qt::Key_PageDown: return moved(page);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return rows_.count() - 1;
    default: return NextRowStartingWith(event.text());
  }
}

int ListWidget::NextRowStartingWith(const QString& letter) const {
  if (letter.isEmpty() || !letter.front().isPrint()) return -1;
  // The search starts after the focus and goes round once, so repeating a letter steps through the
  // matches. With 5 rows and the focus on 3 it tries 4, 0, 1, 2 and last 3 itself.
  const int from = rows_.focus() + 1;
  for (int step = 0; step < rows_.count(); ++step) {
    const int row = (from + step) % rows_.count();
    if (ToQString(rows_.At(row)->Text(0)).startsWith(letter, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

}  // namespace korvo::win
