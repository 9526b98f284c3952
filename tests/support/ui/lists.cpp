/*
 * Reads rows, labels and pictures of a list view, and opens a row's menu by a real right click.
 * Rows are found by the label in column 0, and the first one wins among equal labels.
 */
#include "tests/support/ui/lists.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "tests/support/ui/ui.h"

namespace korvo::test {

std::vector<std::string> Rows(const CListCtrl& list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column));
  return texts;
}

int RowOf(const CListCtrl& list, const std::string& label) {
  const std::vector<std::string> labels = Rows(list);
  const auto found = std::find(labels.begin(), labels.end(), label);
  return found != labels.end() ? static_cast<int>(found - labels.begin()) : -1;
}

CPoint RowPoint(const CListCtrl& list, const std::string& label) {
  EXPECT_THAT(Rows(list), testing::Contains(label));
  // A missing label records a failure but does not stop here: the rectangle is then asked for row
  // -1.
  return list.GetSubItemRect(RowOf(list, label), 0).CenterPoint();
}

std::string RowPicture(const CListCtrl& list, const std::string& label) {
  return list.GetItemImageName(RowOf(list, label));
}

std::vector<std::string> MenuOfRow(CListCtrl& list, const std::string& label) {
  // Shared with the handler, which would outlive this call if no menu opened.
  auto texts = std::make_shared<std::vector<std::string>>();
  // Must be set before the click, which is what opens the menu.
  OnNextMenu([texts](CMenu& menu) { *texts = MenuTexts(menu); });
  RightClick(list, RowPoint(list, label));
  return *texts;
}

}  // namespace korvo::test
