// Changes of a list view's rows, and what assistive technology hears of them and of the selection. Nothing is
// told while none listens, so that a list of thousands changes as quickly as ever.

#include <QAccessible>
#include <algorithm>
#include <iterator>

#include "platform/win/list/list_widget.h"

namespace korvo::win {
namespace {

using Change = QAccessibleTableModelChangeEvent;

void Tell(QAccessibleInterface* cell, QAccessible::Event type) {
  // ChangedText() comes here with null when nobody has asked for the cell, and then there is
  // nobody to tell.
  if (cell == nullptr) return;
  QAccessibleEvent event(cell, type);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void ListWidget::InsertRow(int row, ListRows::Data data, ListRow content) {
  rows_.Insert(row, data, std::move(content));
  // The layout comes before the telling, so that a listener who asks for rectangles at once gets
  // the new ones.
  Arrange();
  TellTable(Change::RowsInserted, row);
}

void ListWidget::EraseRow(int row) {
  // The key must be read before the row is erased; afterwards the same index names the next row,
  // or none.
  const ListRows::Key key = rows_.KeyAt(row);
  rows_.Erase(row);
  cells_.ForgetRow(key);
  // What was told is forgotten along with the row, so that TellState() does not compare against a
  // row that is gone.
  std::erase(toldSelection_, key);
  if (toldFocus_ == key) toldFocus_ = ListRows::kNoKey;
  Arrange();
  TellTable(Change::RowsRemoved, row);
}

void ListWidget::ClearRows() {
  rows_.Clear();
  cells_.ForgetRows();
  toldSelection_.clear();
  toldFocus_ = ListRows::kNoKey;
  Arrange();
  TellTable(Change::ModelReset);
}

void ListWidget::SortRows(int column, const ListRows::TextOrder& before) {
  // The cells are kept, since they find their rows by key; the reset says that the order is new.
  rows_.Sort(column, before);
  TellTable(Change::ModelReset);
}

void ListWidget::ChangedText(int row, int column) {
  // A cell that was not asked for is not made just to say that its text changed.
  if (QAccessible::isActive()) Tell(cells_.Existing(rows_.KeyAt(row), column), QAccessible::NameChanged);
}

void ListWidget::InsertColumn(int column, const QString& title) {
  columns_.setHorizontalHeaderItem(column, new QStandardItem(title));
  TellTable(Change::ColumnsInserted, -1, column);
}

void ListWidget::TellTable(Change::ModelChangeType change, int row, int column) {
  if (!QAccessible::isActive()) return;
  Change event(this, change);
  event.setFirstRow(row);
  event.setLastRow(row);
  event.setFirstColumn(column);
  event.setLastColumn(column);
  QAccessible::updateAccessibility(&event);
}

// Compares the selection last told with the present one. If {2, 5} was told and {5, 7} is selected
// now, 7 is told as added and 2 as removed. set_difference needs both lists of keys sorted, and
// the old one must not be replaced until both comparisons are done.
void ListWidget::TellState() {
  if (!QAccessible::isActive()) return;
  std::vector<ListRows::Key> selected = rows_.SelectedKeys();
  const auto tell = [this](const std::vector<ListRows::Key>& from, const std::vector<ListRows::Key>& to,
                           QAccessible::Event type) {
    std::vector<ListRows::Key> changed;
    std::set_difference(to.begin(), to.end(), from.begin(), from.end(), std::back_inserter(changed));
    for (const ListRows::Key key : changed) {
      // A selection is of whole rows, and the first cell speaks for its row.
      if (rows_.IndexOfKey(key) >= 0) Tell(cells_.Of(*this, key, 0), type);
    }
  };
  tell(toldSelection_, selected, QAccessible::SelectionAdd);
  tell(selected, toldSelection_, QAccessible::SelectionRemove);
  toldSelection_ = std::move(selected);
  const ListRows::Key focus = rows_.KeyAt(rows_.focus());
  // The new focus is recorded even when the list lacks the keyboard; focusInEvent() then tells of
  // it once the keyboard comes.
  if (std::exchange(toldFocus_, focus) != focus) TellFocus();
}

void ListWidget::TellFocus() {
  if (QAccessible::isActive() && hasFocus() && rows_.focus() >= 0)
    Tell(cells_.Of(*this, rows_.KeyAt(rows_.focus()), 0), QAccessible::Focus);
}

void ListWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  TellFocus();
}

}  // namespace korvo::win
