// What assistive technology sees of a list view: a table, or in the view of icons a list, whose children are
// the column titles and then the cells row by row, as in the toolkit's own item views.

#include "platform/win/list/accessible_table.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "platform/win/list/list_widget.h"
#include "platform/win/qt/convert.h"

namespace korvo::win {
namespace {

/** A cell, or the title of a column. It names its row by key, so that rows coming and going before it leave
 *  it right. */
class ListCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  ListCell(ListWidget& list, ListRows::Key row, int column) : list_(&list), row_(row), column_(column) {}

  bool isValid() const override {
    // The order of the tests matters: rowIndex() goes through list_, so a list that is gone must
    // end the test first. A column can fall out of range too: a cell of column 2 stops being valid
    // when the report turns into icons, where ShownColumns() is 1. Titles are tested apart because
    // their rowIndex() is -1, the same as for a row that no longer exists.
    return list_ != nullptr && column_ < ShownColumns(*list_) && (IsTitle() || rowIndex() >= 0);
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ != nullptr ? list_->window()->windowHandle() : nullptr; }
  // Qt keeps the interface it makes for an object, so this is the same ListTable for as long as
  // the list has one. indexOfChild() relies on that when it compares the pointer with itself.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name || !isValid()) return {};
    if (IsTitle()) return list_->columns().headerData(column_, Qt::Horizontal).toString();
    // isValid() has just found the row, so At() is given an index that exists.
    return ToQString(list_->rows().At(rowIndex())->Text(column_));
  }

  QRect rect() const override {
    if (!isValid()) return {};
    if (IsTitle()) {
      const QHeaderView& header = list_->header();
      // The viewport position of a section already has the header's scrolling taken off, so the
      // rectangle follows the title when the list is scrolled sideways.
      const QRect section(header.sectionViewportPosition(column_), 0, header.sectionSize(column_),
                          header.height());
      return {header.viewport()->mapToGlobal(section.topLeft()), section.size()};
    }
    // In a report the text of column 0 starts to the right of the icon, so the icon is not part of
    // this rectangle, though ListTable::childAt() counts it as part of the cell.
    const QRect cell = list_->TextRect(rowIndex(), column_);
    return {list_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
  }

  QAccessible::Role role() const override {
    if (IsTitle()) return QAccessible::ColumnHeader;
    return list_ != nullptr && list_->HasStyle(LVS_REPORT) ? QAccessible::Cell : QAccessible::ListItem;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    if (IsTitle()) return state;
    const int row = rowIndex();
    state.selectable = true;
    state.focusable = true;
    state.selected = list_->rows().IsSelected(row);
    // The rows remember their focus while the keyboard is elsewhere; the cell counts as focused
    // only when the widget has the keyboard too.
    state.focused = list_->hasFocus() && list_->rows().focus() == row;
    state.multiSelectable = !list_->HasStyle(LVS_SINGLESEL);
    state.invisible = !list_->isVisible();
    // A hidden list has its cells off screen as well, whatever their rectangles say.
    state.offscreen = state.invisible || !list_->viewport()->rect().intersects(list_->ItemRect(row));
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // A title has row -1, which lies outside the rows of the table, so it does not offer itself as
    // a table cell.
    if (type != QAccessible::TableCellInterface || IsTitle()) return nullptr;
    return static_cast<QAccessibleTableCellInterface*>(this);
  }

  bool isSelected() const override { return isValid() && list_->rows().IsSelected(rowIndex()); }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    if (!isValid() || !ShowsTitles(*list_)) return {};
    // Taken from the list's store rather than made here, so that repeated questions get the same
    // registered object.
    return {list_->cells().Of(*list_, ListCells::kTitles, column_)};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  // Looked up at every call, as the index moves while the key stays: once row 2 is erased, the
  // cell that was in row 5 answers 4.
  int rowIndex() const override { return IsTitle() ? -1 : list_->rows().IndexOfKey(row_); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  bool IsTitle() const { return row_ == ListCells::kTitles; }

  // Turns null by itself when the widget is destroyed, after which isValid() is false and the
  // other answers are empty.
  QPointer<ListWidget> list_;
  const ListRows::Key row_;
  const int column_;
};

// The table itself, whose children are numbered without a gap: titles first, if shown, then the
// cells row by row. child() and indexOfChild() must stay each other's inverse, and ChildIndexOf()
// holds the same arithmetic. TableOf() makes it for a ListWidget and nothing else, which the cast
// in list() depends on.
class ListTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ListTable(ListWidget* list) : QAccessibleWidget(list, QAccessible::Table) {}

  QAccessible::Role role() const override {
    return list().HasStyle(LVS_REPORT) ? QAccessible::Table : QAccessible::List;
  }

  QString text(QAccessible::Text kind) const override {
    QString text = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && text.isEmpty() ? list().windowTitle() : text;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = !list().HasStyle(LVS_SINGLESEL);
    return state;
  }

  // A report of 4 rows and 3 columns has (4 + 1) * 3 = 15 children; the same rows as icons have 4.
  int childCount() const override { return (rowCount() + (ShowsTitles(list()) ? 1 : 0)) * columnCount(); }

  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    // A report without columns would otherwise divide by zero below. An index past the end needs
    // no test here, since cellAt() gives null for a row that does not exist.
    if (index < 0 || columns == 0) return nullptr;
    // With titles and 3 columns, index 7 is row 7 / 3 - 1 = 1, column 1, while index 2 gives row
    // -1, the title of column 2.
    const int row = index / columns - (ShowsTitles(list()) ? 1 : 0);
    if (row < 0) return list().cells().Of(list(), ListCells::kTitles, index % columns);
    return cellAt(row, index % columns);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const ListCell*>(child);
    // The cast turns away null and foreign interfaces, and isValid() must come before rowIndex()
    // is asked. A title passes with row -1, from which ChildIndexOf() makes its plain column
    // number.
    if (cell == nullptr || !cell->isValid() || cell->parent() != this) return -1;
    return ChildIndexOf(list(), cell->rowIndex(), cell->columnIndex());
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint point = list().viewport()->mapFromGlobal(QPoint(x, y));
    // A point on the titles lies outside the viewport and gives -1, so the loop is skipped and the
    // answer is null.
    const int row = list().RowAt(point);
    for (int column = 0; row >= 0 && column < columnCount(); ++column) {
      // The loop starts at column 0, so a point on the icon is answered with the first cell of the
      // row.
      if (list().TextRect(row, column).contains(point) || list().IconRect(row).contains(point))
        return cellAt(row, column);
    }
    return nullptr;
  }

  QAccessibleInterface* focusChild() const override { return cellAt(list().rows().focus(), 0); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int column) const override {
    return list().columns().headerData(column, Qt::Horizontal).toString();
  }
  QString rowDescription(int) const override { return {}; }
  int columnCount() const override { return ShownColumns(list()); }
  int rowCount() const override { return list().rows().count(); }

  QAccessibleInterface* cellAt(int row, int column) const override {
    // Without the test of the column, a cell for a column that is not shown would be made and kept
    // in the store.
    if (!list().rows().Has(row) || column < 0 || column >= columnCount()) return nullptr;
    return list().cells().Of(list(), list().rows().KeyAt(row), column);
  }

  int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    // This makes a cell for every column of every selected row, so its cost grows with the
    // selection.
    for (const int row : selectedRows()) {
      for (int column = 0; column < columnCount(); ++column) cells.push_back(cellAt(row, column));
    }
    return cells;
  }
  int selectedRowCount() const override { return list().rows().SelectedCount(); }
  QList<int> selectedRows() const override {
    QList<int> rows;
    // Starting from -1 finds the first selected row, and a negative answer ends the walk.
    for (int row = list().rows().NextSelected(-1); row >= 0; row = list().rows().NextSelected(row))
      rows.push_back(row);
    return rows;
  }
  bool isRowSelected(int row) const override { return list().rows().IsSelected(row); }
  bool selectRow(int row) override { return ChangeSelection(row, LVIS_SELECTED); }
  bool unselectRow(int row) override { return ChangeSelection(row, 0); }

  // A selection is of rows only.
  int selectedColumnCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectColumn(int) override { return false; }

  // The cells name their rows by key, so no change of the rows makes them wrong.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  ListWidget& list() const { return *static_cast<ListWidget*>(widget()); }

  bool ChangeSelection(int row, UINT state) {
    if (!list().rows().Has(row)) return false;
    // The mask holds the selection bit alone, so the focus stays where it is. SetState() also
    // clears the other rows in a list of single selection and tells of the change.
    list().SetState(row, state, LVIS_SELECTED);
    return true;
  }
};

QAccessibleInterface* TableOf(const QString&, QObject* object) {
  auto* list = dynamic_cast<ListWidget*>(object);
  // Null leaves the object to Qt's other factories; a table that is returned belongs to Qt from
  // then on.
  return list != nullptr ? new ListTable(list) : nullptr;
}

}  // namespace

void InstallListAccessibility() {
  // Each list calls this as it is made; the static makes the factory go in once, at the first
  // call.
  static const bool installed = [] {
    QAccessible::installFactory(&TableOf);
    return true;
  }();
  (void)installed;
}

int ShownColumns(const ListWidget& list) { return list.HasStyle(LVS_REPORT) ? list.header().count() : 1; }

bool ShowsTitles(const ListWidget& list) { return list.HasStyle(LVS_REPORT); }

int ChildIndexOf(const ListWidget& list, int row, int column) {
  // With titles and 3 columns, row 2 and column 1 give (2 + 1) * 3 + 1 = 10, and row -1 gives the
  // column itself.
  return (row + (ShowsTitles(list) ? 1 : 0)) * ShownColumns(list) + column;
}

QAccessibleInterface* ListCells::Of(ListWidget& list, ListRows::Key row, int column) {
  // One search both finds the cell and reserves its place, so a cell is registered once and later
  // calls get the same one. Qt owns the registered cell; the map holds its id.
  auto [place, made] = ids_.try_emplace(Place(row, column));
  if (made) place->second = QAccessible::registerAccessibleInterface(new ListCell(list, row, column));
  return QAccessible::accessibleInterface(place->second);
}

QAccessibleInterface* ListCells::Existing(ListRows::Key row, int column) const {
  const auto place = ids_.find(Place(row, column));
  return place != ids_.end() ? QAccessible::accessibleInterface(place->second) : nullptr;
}

void ListCells::ForgetRow(ListRows::Key row) {
  // All columns of a row lie next to each other in the map, so for key 5 the range runs from place
  // (5, 0) up to, but without, (6, 0). The sum is made in 64 bits, so that a narrower key cannot
  // wrap.
  if (!ids_.empty())
    Forget(ids_.lower_bound(Place(row, 0)), ids_.lower_bound(Place(std::uint64_t{row} + 1, 0)));
}

// This needs kTitles to sort after the key of every row; the titles then lie at or beyond the
// bound and stay.
void ListCells::ForgetRows() { Forget(ids_.begin(), ids_.lower_bound(Place(kTitles, 0))); }

void ListCells::Forget(Ids::iterator first, Ids::iterator end) {
  // Erasing the ids alone would leave the cells registered with Qt and beyond reach, so they are
  // deleted first.
  for (auto place = first; place != end; ++place) QAccessible::deleteAccessibleInterface(place->second);
  ids_.erase(first, end);
}

void ListCells::ForgetAll() { Forget(ids_.begin(), ids_.end()); }

}  // namespace korvo::win
