#include "ui/lists/list_view.h"

#include "control/app/settings.h"
#include "session/object_list.h"
#include "ui/lists/link.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

// Of two columns, the first takes four fifths of the width.
constexpr int kColumnShares = 5;
constexpr int kFirstColumnShares = 4;

}  // namespace

CKorvoUIList::CKorvoUIList(CWnd* parent, ListKind kind, UINT style, bool changed)
    : helper_(CreateControl(parent, style), kind, changed), model_(helper_.GetModel()), parent_(*parent) {
  On(WM_KORVO_LISTITEM_SET, &CKorvoUIList::OnSetItem);
  On(WM_KORVO_LISTITEM_DELETE, &CKorvoUIList::OnDeleteMessage);
  On(WM_KORVO_LISTITEM_REDRAW, &CKorvoUIList::OnRedraw);
  On(WM_SIZE, &CKorvoUIList::OnSize);
  On(WM_ERASEBKGND, &CKorvoUIList::OnEraseBkgnd);
  On(WM_LBUTTONDOWN, &CKorvoUIList::OnButtonDown);
  On(WM_RBUTTONDOWN, &CKorvoUIList::OnButtonDown);
  On(WM_LBUTTONUP, &CKorvoUIList::OnButtonUp);
  On(WM_RBUTTONUP, &CKorvoUIList::OnButtonUp);
  On(WM_MOUSEMOVE, &CKorvoUIList::OnMouseMove);
  OnReflected(LVN_COLUMNCLICK, &CKorvoUIList::OnColumnClick);
  OnReflected(LVN_ITEMCHANGING, &CKorvoUIList::OnItemChanging);
  OnReflected(NM_RCLICK, &CKorvoUIList::OnRightClick);
  OnReflected(NM_DBLCLK, &CKorvoUIList::OnDoubleClick);
}

CListCtrl& CKorvoUIList::CreateControl(CWnd* parent, UINT style) {
  const UINT direction = Settings().GetInt("[World Params]rightaligned") != 0 ? kRightToLeftStyles : 0;
  if (parent == nullptr || !Create(WS_CHILD | WS_VISIBLE | style, CRect(), parent, 0, direction)) {
    AfxThrowResourceException();
  }
  return *this;
}

// Since the message was posted, sorting may have moved the row, and another message may have inserted or
// deleted it.
void CKorvoUIList::OnSetItem(ModelKey key, int row) {
  const int present = helper_.FindItem(key);
  if (row < 0 || present >= 0) UpdateItem(key, present);
}

void CKorvoUIList::UpdateItem(ModelKey, int) {}

void CKorvoUIList::OnDeleteItem(int row) { DeleteItem(row); }

bool CKorvoUIList::OnCommand(WPARAM wParam, LPARAM) {
  const UINT command = LOWORD(wParam);
  if (command == kCmdIconView || command == kCmdReportView) {
    helper_.ToggleView();
  } else {
    RunCommand(command);
  }
  return true;
}

void CKorvoUIList::RunCommand(UINT) {}

void CKorvoUIList::ShowLink(std::string_view link) {
  const Link page = Link::Parse(link);
  model_.SendMessage(WM_KORVO_UI_SHOWDOCUMENT, page.url, page.target);
}

// ---- Size

void CKorvoUIList::OnRedraw() {
  if (IsWindowVisible()) SendMessage(WM_SIZE, 0, CSize(-1, -1));
}

void CKorvoUIList::OnSize(UINT, int cx, int cy) {
  const CRect area = parent_.GetClientRect();
  if (cx == 0 || cy == 0 || area.IsRectEmpty()) return;
  MoveWindow(area);
  LayoutColumns(area.Width());
}

void CKorvoUIList::LayoutColumns(int width) {
  if (GetColumnCount() > 1) return LayoutTwoColumns(width / kColumnShares * kFirstColumnShares);
  SetColumnWidth(0, GetClientRect().Width());
}

void CKorvoUIList::LayoutTwoColumns(int firstWidth) {
  OfferColumnWidth(0, firstWidth);
  SetColumnWidth(1, GetClientRect().Width() - GetColumnWidth(0));
}

void CKorvoUIList::OfferColumnWidth(int column, int width) {
  const int present = GetColumnWidth(column);
  if (present != 0 && present != offeredWidths_[column]) return;
  offeredWidths_[column] = width;
  SetColumnWidth(column, width);
}

// ---- The mouse

void CKorvoUIList::DetachMouse() { followsMouse_ = false; }

void CKorvoUIList::OnButtonDown(UINT flags, CPoint point) {
  if (followsMouse_) helper_.OnLButtonDown(flags, point);
  Default();
}

// The control reports a click as the button goes up, when the helper must still know which button it was.
void CKorvoUIList::OnButtonUp(UINT flags, CPoint point) {
  const HWND window = GetSafeHwnd();
  Default();
  if (IsWindow(window) && followsMouse_) helper_.OnLButtonUp(flags, point);
}

void CKorvoUIList::OnMouseMove(UINT flags, CPoint point) {
  if (followsMouse_) helper_.OnMouseMove(flags, point);
  Default();
}

void CKorvoUIList::OnColumnClick(const NMLISTVIEW& click) { helper_.OnColumnClick(click.iSubItem); }

void CKorvoUIList::OnRightClick() {
  menuShown_ = true;
  helper_.SetLastClickedRow(GetNextSelected());
  if (followsMouse_) helper_.OnClickItem();
}

void CKorvoUIList::OnDoubleClick() {
  if (GetSelectedCount() != 1) return;
  menuShown_ = true;
  OnOpenItem();
}

void CKorvoUIList::OnItemChanging(const NMLISTVIEW& change) {
  const int row = followsMouse_ ? helper_.GetClickedLabel() : -1;
  if (row < 0) return;
  if (GetFocus() != this || (GetItemState(row) & LVIS_SELECTED) == 0) {
    helper_.SetLastClickedRow(row);
    return;
  }
  // The click that selects a row clears the flag as it ends, so it is the next click that opens the menu.
  const bool confirmed = change.uOldState == kCurrentRowState && change.uNewState == kCurrentRowState;
  const bool wasShown = std::exchange(menuShown_, !confirmed || !menuShown_);
  if (confirmed && !wasShown) helper_.OnClickItem();
}

}  // namespace korvo
