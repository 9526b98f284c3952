#pragma once

#include <QAccessible>
#include <map>

#include "platform/win/list/rows.h"

namespace korvo::win {

class ListWidget;

/** Lets assistive technology see every list view as a table of its rows and columns. */
void InstallListAccessibility();

/** The columns shown to assistive technology: the report's, or the one of a view of icons. */
int ShownColumns(const ListWidget& list);
/** Whether the column titles come first among the table's children, as a row of their own. */
bool ShowsTitles(const ListWidget& list);
/** The index among the table's children of a cell; row -1 for the column titles. */
int ChildIndexOf(const ListWidget& list, int row, int column);

/** The cells of one list that assistive technology has asked for. Each is made when it is first asked for,
 *  never ahead, and kept until its row, or the list, goes: so a list of thousands costs no more than the few
 *  cells that are read. */
class ListCells {
 public:
  /** Stands for the row of column titles. */
  static constexpr ListRows::Key kTitles = ListRows::kNoKey;

  ListCells() = default;
  ~ListCells() { ForgetAll(); }
  ListCells(const ListCells&) = delete;
  ListCells& operator=(const ListCells&) = delete;

  /** Made if needed. */
  QAccessibleInterface* Of(ListWidget& list, ListRows::Key row, int column);
  /** Null when none was asked for. */
  QAccessibleInterface* Existing(ListRows::Key row, int column) const;
  void ForgetRow(ListRows::Key row);
  /** Keeps the column titles. */
  void ForgetRows();
  void ForgetAll();

 private:
  using Ids = std::map<std::uint64_t, QAccessible::Id>;

  /** Ordered by row, then column. */
  static std::uint64_t Place(std::uint64_t row, int column) {
    return row << 32U | static_cast<std::uint32_t>(column);
  }
  void Forget(Ids::iterator first, Ids::iterator end);

  Ids ids_;
};

}  // namespace korvo::win
