/*
 * Carries the calls made on a list control over to the Qt widget that shows it. The calls find the
 * widget anew through ListOf(), and without one they do nothing or give back a neutral answer such
 * as 0, -1 or an empty text. Rows are named by their present index, which RowOf() turns into the
 * row's content or null. Inserting, erasing, sorting and selecting go through methods of
 * ListWidget, which also tell assistive technology; texts and images are written straight into the
 * row and followed by Invalidate(). Notifications travel the other way, from the widget through
 * its ListPeer.
 */
#include "platform/win/list_ctrl.h"

#include "platform/os/strings.h"
#include "platform/win/list/list_widget.h"
#include "platform/win/qt/convert.h"

namespace korvo {
namespace {

using win::ListRow;
using win::ListWidget;

// Ties the widget to its control: the widget sends its notifications and owner drawing through the
// peer it is given here.
class ListPeer : public win::Peer {
 public:
  ListPeer() : Peer(new ListWidget) { list().SetPeer(this); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    list().SetStyle(style);
  }

  void OnDetach() override {
    // The peer goes first, so that nothing done afterwards can send a notification. The images are
    // let go because the list holds just a pointer to them.
    list().SetPeer(nullptr);
    list().SetImages(nullptr);
    list().ClearRows();
  }

 private:
  ListWidget& list() const { return widgetAs<ListWidget>(); }
};

ListWidget* ListOf(const CWnd& window) { return win::WidgetOf<ListWidget>(window); }

ListRow* RowOf(const CWnd& window, int row) {
  ListWidget* list = ListOf(window);
  return list != nullptr ? list->rows().At(row) : nullptr;
}

int PlaceOfNewRow(ListWidget& list, int wanted, std::string_view label) {
  const win::ListRows& rows = list.rows();
  // Without a sorting style the wanted row is taken if it exists, and otherwise the end: in a list
  // of 3 rows, 1 stays 1, while -1 and 3 both give 3. With a sorting style the wanted row is
  // ignored.
  if (!list.HasStyle(LVS_SORTASCENDING | LVS_SORTDESCENDING)) return rows.Has(wanted) ? wanted : rows.count();
  // Ascending wins if both styles are set.
  const int direction = list.HasStyle(LVS_SORTASCENDING) ? 1 : -1;
  return rows.PlaceOf(label, [direction](std::string_view a, std::string_view b) {
    // The direction turns the sign of the comparison: for a descending list "b" against "a"
    // compares above zero, times -1 is below zero, and so "b" goes before "a".
    return CompareNoCase(a, b) * direction < 0;
  });
}

}  // namespace

std::unique_ptr<win::Peer> CListCtrl::CreatePeer(UINT) { return std::make_unique<ListPeer>(); }

void CListCtrl::SetImageList(const CImageList* images) {
  if (ListWidget* list = ListOf(*this)) list->SetImages(images);
}

void CListCtrl::SetBkColor(COLORREF color) {
  if (ListWidget* list = ListOf(*this)) list->SetColor(QPalette::Base, win::ToQColor(color));
}

void CListCtrl::SetTextColor(COLORREF color) {
  if (ListWidget* list = ListOf(*this)) list->SetColor(QPalette::Text, win::ToQColor(color));
}

int CListCtrl::InsertColumn(std::string_view title, int width) {
  ListWidget* list = ListOf(*this);
  if (list == nullptr) return -1;
  // The count before the insertion is the index of the new last column: with 2 columns, the new
  // one is 2. The width has to wait until the column exists, as there is no section to resize
  // before that.
  const int column = GetColumnCount();
  list->InsertColumn(column, win::ToQString(title));
  SetColumnWidth(column, width);
  return column;
}

int CListCtrl::GetColumnCount() const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->columns().columnCount() : 0;
}

int CListCtrl::GetColumnWidth(int column) const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->header().sectionSize(column) : 0;
}

void CListCtrl::SetColumnWidth(int column, int width) {
  // A negative width is taken as 0, which the header allows because its minimum section size is 0.
  if (ListWidget* list = ListOf(*this)) list->header().resizeSection(column, std::max(width, 0));
}

int CListCtrl::GetStringWidth(std::string_view text) const {
  const ListWidget* list = ListOf(*this);
  return list != nullptr ? list->fontMetrics().horizontalAdvance(win::ToQString(text)) : 0;
}

int CListCtrl::InsertItem(int row, std::string_view text, int image, ItemData data) {
  ListWidget* list = ListOf(*this);
  if (list == nullptr) return -1;
  // The row given back is the one really used, which in a sorted list may differ from the one
  // asked for.
  row = PlaceOfNewRow(*list, row, text);
  list->InsertRow(row, data, {.texts = {std::string(text)}, .image = image});
  return row;
}

bool CListCtrl::DeleteItem(int row) {
  // A null row also covers a missing list, so ListOf() can be used below without another test.
  if (RowOf(*this, row) == nullptr) return false;
  ListOf(*this)->EraseRow(row);
  return true;
}

bool CListCtrl::DeleteAllItems() {
  ListWidget* list = ListOf(*this);
  if (list == nullptr) return false;
  list->ClearRows();
  return true;
}

int CListCtrl::GetItemCount() const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->rows().count() : 0;
}

int CListCtrl::FindItem(ItemData data) const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->rows().Find(data) : -1;
}

void CListCtrl::SortItems(int column, const std::function<bool(std::string_view, std::string_view)>& before) {
  if (ListWidget* list = ListOf(*this)) list->SortRows(column, before);
  Invalidate();
}

void CListCtrl::SetItemText(int row, int column, std::string_view text) {
  ListRow* item = RowOf(*this, row);
  // Setting the text that is already there ends here, without a repaint or an event.
  if (item == nullptr || column < 0 || item->Text(column) == text) return;
  // A new row starts with its first text alone, and the others are added when needed: setting
  // column 3 of such a row makes 4 texts, with 1 and 2 left empty.
  if (column >= static_cast<int>(item->texts.size())) item->texts.resize(column + 1);
  item->texts[column] = text;
  // Called after the text is stored, since a listener may answer the event by reading the cell.
  ListOf(*this)->ChangedText(row, column);
  Invalidate();
}

std::string CListCtrl::GetItemText(int row, int column) const {
  const ListRow* item = RowOf(*this, row);
  return item != nullptr ? std::string(item->Text(column)) : std::string();
}

void CListCtrl::SetItemImage(int row, int image) {
  ListRow* item = RowOf(*this, row);
  // The new image is stored in any case; the comparison with the old one just saves a repaint.
  if (item != nullptr && std::exchange(item->image, image) != image) Invalidate();
}

int CListCtrl::GetItemImage(int row) const {
  const ListRow* item = RowOf(*this, row);
  return item != nullptr ? item->image : -1;
}

std::string CListCtrl::GetItemImageName(int row) const {
  const ListWidget* list = ListOf(*this);
  if (list == nullptr || list->images() == nullptr) return {};
  return list->images()->GetImage(GetItemImage(row)).GetName();
}

CListCtrl::ItemData CListCtrl::GetItemData(int row) const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->rows().DataAt(row) : 0;
}

void CListCtrl::SetItemState(int row, UINT state, UINT mask) {
  if (ListWidget* list = ListOf(*this)) list->SetState(row, state, mask);
}

UINT CListCtrl::GetItemState(int row) const {
  const ListWidget* list = ListOf(*this);
  return list != nullptr ? list->StateOf(row) : 0;
}

int CListCtrl::GetSelectedCount() const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->rows().SelectedCount() : 0;
}

int CListCtrl::GetNextSelected(int row) const {
  ListWidget* list = ListOf(*this);
  return list != nullptr ? list->rows().NextSelected(row) : -1;
}

void CListCtrl::EnsureVisible(int row) {
  if (ListWidget* list = ListOf(*this)) list->Reveal(row);
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  const ListWidget* list = ListOf(*this);
  const int row = list != nullptr ? list->RowAt(win::ToQt(point)) : -1;
  if (flags == nullptr) return row;
  *flags = 0;
  // Anything in the row beside the icon counts as the label, the further columns of a report
  // included. With no row the flags stay 0. A row of 0 or more also means that there is a list.
  if (row >= 0) *flags = list->IconRect(row).contains(win::ToQt(point)) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  return row;
}

CRect CListCtrl::GetItemRect(int row) const {
  return RowOf(*this, row) != nullptr ? win::FromQt(ListOf(*this)->ItemRect(row)) : CRect();
}

CRect CListCtrl::GetSubItemRect(int row, int column) const {
  return RowOf(*this, row) != nullptr ? win::FromQt(ListOf(*this)->TextRect(row, column)) : CRect();
}

}  // namespace korvo
