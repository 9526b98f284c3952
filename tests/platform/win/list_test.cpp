/*
 * Drives a CListCtrl through direct calls and simulated mouse and keyboard input, and checks its
 * rows, selection, notifications, hit testing and accessibility. Every test begins with the
 * fixture's Create, which fills the list, shows it and gives it the focus. Two randomized tests
 * repeat each change on a plain vector and compare the control's answers with it. NotingList
 * records the notifications reflected to it, for the tests to compare.
 */
#include <gmock/gmock.h>

#include <QAccessible>
#include <algorithm>
#include <random>
#include <string>

#include "platform/win/frame_wnd.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/qt/peer.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

/** Notes its notifications, and draws its rows red. */
class NotingList : public CListCtrl {
 public:
  NotingList() {
    for (const UINT code : {NM_CLICK, NM_DBLCLK, NM_RCLICK, LVN_COLUMNCLICK, LVN_ENDLABELEDIT}) {
      OnReflected(code, &NotingList::Note);
    }
  }

  void DrawItem(const DRAWITEMSTRUCT& item) override { item.dc->FillSolidRect(item.rcItem, RGB(255, 0, 0)); }

  std::vector<std::pair<UINT, int>> notes;

 private:
  // Column clicks carry their place in iSubItem, the others in iItem. Returning true also accepts
  // an edited label, which the label editing test relies on.
  bool Note(const NMLISTVIEW& record) {
    notes.emplace_back(record.code, record.code == LVN_COLUMNCLICK ? record.iSubItem : record.iItem);
    return true;
  }
};

class ListView : public testing::Test {
 protected:
  void Create(UINT style, std::initializer_list<const char*> labels = {}, UINT exStyle = 0) {
    frame.Create("", {300, 240}, "");
    list.Create(WS_VISIBLE | style, {0, 0, 300, 200}, &frame, 0, exStyle);
    images.Add(CBitmap("row_member"));
    list.SetImageList(&images);
    list.InsertColumn("Name", 150);
    list.InsertColumn("Size", 100);
    // A row's data is its one-based place in the order of insertion: of {"cy", "Bo"}, cy gets 1
    // and Bo gets 2, however the list sorts them.
    for (const char* label : labels) list.InsertItem(-1, label, 0, list.GetItemCount() + 1);
    frame.ShowWindow(SW_SHOW);
    Focus(list);
  }

  std::vector<std::string> Selected() const {
    std::vector<std::string> labels;
    for (int row = -1; (row = list.GetNextSelected(row)) >= 0;) labels.push_back(list.GetItemText(row, 0));
    return labels;
  }

  CPoint Label(int row) const { return list.GetSubItemRect(row, 0).CenterPoint(); }

  // Members are destroyed in reverse order, so the list goes before its frame and before the
  // images it points to.
  CImageList images{{30, 15}};
  CFrameWnd frame;
  NotingList list;
};

TEST_F(ListView, FindsEveryRowByItsDataWhereverRowsComeAndGo) {
  Create(LVS_REPORT);
  std::mt19937 random(7);
  std::vector<CListCtrl::ItemData> expected;
  for (CListCtrl::ItemData data = 1; data <= 3000; ++data) {
    // Long runs at one place use up the room between the neighbours there.
    const std::size_t places[] = {0, expected.size(), expected.size() / 2, random() % (expected.size() + 1)};
    // The place changes with every 250 values: 1 to 249 go in front, 250 to 499 at the end, 500 to
    // 749 in the middle, 750 to 999 anywhere, and then it starts over.
    const int row = static_cast<int>(places[data / 250 % 4]);
    ASSERT_EQ(list.InsertItem(row, "", -1, data), row);
    expected.insert(expected.begin() + row, data);
    if (data % 7 != 0) continue;
    const int gone = static_cast<int>(random() % expected.size());
    list.DeleteItem(gone);
    // Data values are unique here, so once its row is deleted the value must be found nowhere. The
    // vector is erased afterwards, as it still has to supply that value.
    ASSERT_EQ(list.FindItem(expected[gone]), -1);
    expected.erase(expected.begin() + gone);
  }
  for (int row = 0; row < list.GetItemCount(); ++row) ASSERT_EQ(list.FindItem(expected[row]), row);
}

TEST_F(ListView, FindsTheNewestRowWithTheDataThroughInsertsDeletesAndSorts) {
  Create(LVS_REPORT);
  std::mt19937 random(11);
  // Few values, spaced like pointers, so that many rows share data and many values share places in the index.
  const auto someData = [&random] { return CListCtrl::ItemData{random() % 300 * 4096}; };
  struct Row {
    CListCtrl::ItemData data;
    int born;
  };
  std::vector<Row> rows;
  for (int born = 0; born < 4000; ++born) {
    const auto action = random() % 10;
    // Six steps in ten insert, three delete and one sorts. An empty list always gets an insertion,
    // as there is no row to pick.
    if (action < 6 || rows.empty()) {
      const auto row = static_cast<int>(random() % (rows.size() + 1));
      const Row added{someData(), born};
      ASSERT_EQ(list.InsertItem(row, std::to_string(born), -1, added.data), row);
      rows.insert(rows.begin() + row, added);
    } else if (action < 9) {
      const auto row = static_cast<int>(random() % rows.size());
      ASSERT_TRUE(list.DeleteItem(row));
      rows.erase(rows.begin() + row);
    } else {
      // Labels of equal length compare as equal, so the list must keep their order, as
      // std::stable_sort does, for its rows to match the vector.
      list.SortItems(0, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
      std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::to_string(a.born).size() > std::to_string(b.born).size();
      });
    }
    const CListCtrl::ItemData wanted = someData();
    // The expected answer is the row with the highest born among those with the wanted data, or -1
    // if there is none.
    int newest = -1;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      if (rows[row].data == wanted && (newest < 0 || rows[row].born > rows[newest].born)) newest = row;
    }
    ASSERT_EQ(list.FindItem(wanted), newest) << "after " << born;
  }
  for (int row = 0; row < list.GetItemCount(); ++row) {
    ASSERT_EQ(list.GetItemText(row, 0), std::to_string(rows[row].born));
    ASSERT_EQ(list.GetItemData(row), rows[row].data);
  }
}

TEST_F(ListView, TheSelectionStaysWithItsRowThroughInsertingAndSorting) {
  Create(LVS_REPORT | LVS_SORTASCENDING | LVS_SINGLESEL, {"cy", "Bo"});
  Click(list, Label(1));
  // The requested position 5 yields to the sort order, which ignores case: ada, Bo, cy. The
  // selected cy thereby moves from row 1 to row 2.
  EXPECT_EQ(list.InsertItem(5, "ada"), 0);
  EXPECT_EQ(list.GetNextSelected(), 2);
  // This comparison does respect case, and in descending order gives cy, ada, Bo. So Bo, whose
  // data is 2, ends in row 2.
  list.SortItems(0, [](std::string_view a, std::string_view b) { return a > b; });
  EXPECT_EQ(list.GetNextSelected(), 0);
  EXPECT_EQ(list.FindItem(2), 2);
  list.DeleteItem(0);
  EXPECT_THAT(Selected(), IsEmpty());
}

TEST_F(ListView, SelectsByMouseAndKeys) {
  Create(LVS_REPORT, {"a", "b", "c", "d"});
  Click(list, Label(1));
  // Shift extends the selection from b to d, then Ctrl takes c out of it again.
  Click(list, Label(3), MK_SHIFT);
  Click(list, Label(2), MK_CONTROL);
  EXPECT_THAT(Selected(), ElementsAre("b", "d"));
  RightClick(list, Label(1));
  EXPECT_THAT(Selected(), ElementsAre("b", "d"));
  Click(list, Label(1));
  EXPECT_THAT(Selected(), ElementsAre("b"));
  PressKey(VK_UP, MK_SHIFT);
  EXPECT_THAT(Selected(), ElementsAre("a", "b"));
  Type("D");
  EXPECT_THAT(Selected(), ElementsAre("d"));
  Click(list, {10, 150});
  EXPECT_THAT(Selected(), IsEmpty());
}

TEST_F(ListView, ReportsClicksWithTheirRowOrColumn) {
  Create(LVS_REPORT, {"a", "b"});
  DoubleClick(list, Label(1));
  RightClick(list, {10, 150});
  // The header lies above the client area, hence the negative y. An x of 200 falls in the second
  // column, which spans 150 to 250.
  Click(list, {200, -8});
  EXPECT_THAT(list.notes, ElementsAre(std::pair(NM_CLICK, 1), std::pair(NM_DBLCLK, 1),
                                      std::pair(NM_RCLICK, -1), std::pair(LVN_COLUMNCLICK, 1)));
}

TEST_F(ListView, HitsRowsWhenScrolledMirroredOrShownAsIcons) {
  Create(LVS_REPORT, {}, kRightToLeftStyles);
  for (int row = 0; row < 100; ++row) list.InsertItem(row, "row", 0);
  for (const UINT view : {LVS_REPORT, 0U}) {
    // The first round puts back the style it removes; the second leaves it off, which gives the
    // icon view.
    list.ModifyStyle(LVS_REPORT, view);
    Pump();
    list.EnsureVisible(70);
    UINT part = 0;
    EXPECT_EQ(list.HitTest(Label(70), &part), 70);
    EXPECT_EQ(part, LVHT_ONITEMLABEL);
    EXPECT_EQ(list.GetItemRect(0).right, list.GetClientRect().right);
    EXPECT_EQ(list.GetItemRect(0).top == list.GetItemRect(1).top, view == 0);
  }
}

TEST_F(ListView, ItsOwnerDrawsRowsAndAcceptsEditedLabels) {
  Create(LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_EDITLABELS, {"a"});
  EXPECT_EQ(PixelAt(list, Label(0)), RGB(255, 0, 0));
  Click(list, Label(0));
  // The click before the loop only selects the row; a click on the selected label then opens the
  // editor. Escape drops the typed text, so the second round still finds "a", and Return keeps it.
  for (const UINT key : {VK_ESCAPE, VK_RETURN}) {
    EXPECT_EQ(list.GetItemText(0, 0), "a");
    Click(list, Label(0));
    Type("new");
    PressKey(key);
  }
  EXPECT_EQ(list.GetItemText(0, 0), "new");
}

// Cells are made only when asked for, and must go on naming the same text however the rows move.
TEST_F(ListView, OffersAssistiveTechnologyATableWhoseCellsFollowTheirRows) {
  Create(LVS_REPORT, {"a", "b", "c"});
  list.SetItemText(1, 1, "2 KB");
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(win::WidgetOf(list));
  ASSERT_EQ(table->role(), QAccessible::Table);
  QAccessibleTableInterface& grid = *table->tableInterface();
  // The header counts as a row, which makes (1 + 3) * 2 cells, numbered row by row with the titles
  // first.
  EXPECT_EQ(table->childCount(), 4 * 2);
  EXPECT_EQ(table->child(1)->text(QAccessible::Name), "Size");
  QAccessibleInterface* size = grid.cellAt(1, 1);
  const QAccessible::Id gone = QAccessible::uniqueId(grid.cellAt(2, 0));

  list.InsertItem(0, "new");
  list.DeleteItem(3);
  list.SortItems(0, [](std::string_view a, std::string_view b) { return a > b; });
  EXPECT_EQ(QAccessible::accessibleInterface(gone), nullptr);
  // The rows are now new, b, a, since c was row 3 after the insertion. So b is in row 1, and its
  // size cell is child (1 + 1) * 2 + 1 = 5.
  const int row = size->tableCellInterface()->rowIndex();
  EXPECT_EQ(list.GetItemText(row, 1), "2 KB");
  EXPECT_EQ(size->text(QAccessible::Name), "2 KB");
  EXPECT_EQ(grid.cellAt(row, 1), size);
  EXPECT_EQ(table->indexOfChild(size), (row + 1) * 2 + 1);
  EXPECT_EQ(table->child((row + 1) * 2 + 1), size);

  EXPECT_TRUE(grid.selectRow(row));
  EXPECT_THAT(Selected(), ElementsAre("b"));
  Click(list, Label(0));
  EXPECT_EQ(grid.selectedRows(), QList<int>{0});
  EXPECT_TRUE(grid.cellAt(0, 0)->state().focused);
  EXPECT_FALSE(size->state().selected);

  // The id is taken while the cell exists, because deleting the rows ends the interface that size
  // points to.
  const QAccessible::Id kept = QAccessible::uniqueId(size);
  list.DeleteAllItems();
  EXPECT_EQ(QAccessible::accessibleInterface(kept), nullptr);
  EXPECT_EQ(table->childCount(), 2);
  list.ModifyStyle(LVS_REPORT, 0);
  list.InsertItem(0, "icon");
  EXPECT_EQ(table->role(), QAccessible::List);
  EXPECT_EQ(table->child(0)->role(), QAccessible::ListItem);
  EXPECT_EQ(table->child(0)->text(QAccessible::Name), "icon");
}

}  // namespace
}  // namespace korvo
