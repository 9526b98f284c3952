#pragma once

#include <string>
#include <vector>

#include "platform/win/list_ctrl.h"

// Reads a list view as a user would.

namespace korvo::test {

/** The texts of one column, from the top. */
std::vector<std::string> Rows(const CListCtrl& list, int column = 0);
/** The row with this label; -1 without one. */
int RowOf(const CListCtrl& list, const std::string& label);
/** A point on that row's label. Fails the test without the row. */
CPoint RowPoint(const CListCtrl& list, const std::string& label);
/** The name of that row's picture. */
std::string RowPicture(const CListCtrl& list, const std::string& label);

/** Right-clicks a row, and returns the texts of its menu. */
std::vector<std::string> MenuOfRow(CListCtrl& list, const std::string& label);

}  // namespace korvo::test
