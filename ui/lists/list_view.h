#pragma once

#include <map>
#include <string_view>

#include "ui/lists/list_helper.h"

namespace korvo {

/** What all list views share: the control and its helper, the panel colours, the mouse and its menus, sorting
 * by a column's title, and filling the parent. A list adds its pictures and columns in its constructor and
 * overrides what is its own; `CKorvoUIGroupList` is a short example. */
class CKorvoUIList : public CListCtrl {
 public:
  /** The style of the lists that follow the model. */
  static constexpr UINT kModelListStyle =
      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_AUTOARRANGE;

  CKorvoUIListHelper& GetHelper() { return helper_; }
  /** See `CKorvoUIListHelper::SelectHandle`. No menu opens. */
  int SelectHandle(ModelKey key) { return helper_.SelectHandle(key); }

  /** The user has chosen the list's tab. */
  virtual void OnTabChosen() {}
  /** For a list that fetches its own rows: what it fetched is out of date. */
  virtual void OnOutdated() {}

 protected:
  /** A visible child without a size. Throws `CResourceException` without a model or a parent window. */
  CKorvoUIList(CWnd* parent, ListKind kind, UINT style, bool changed = false);

  /** Inserts the key's row when `row` is -1, and else updates that row, which is the key's at this moment.
   * The key may have left the model. */
  virtual void UpdateItem(ModelKey key, int row);
  /** Deletes the row of a key that is about to leave the model. */
  virtual void OnDeleteItem(int row);
  /** Acts on a `ListCommand`. The two commands that switch the view do not come here. */
  virtual void RunCommand(UINT command);
  /** A double click, with exactly one row selected. */
  virtual void OnOpenItem() {}
  /** Sets the columns for a parent of this width. This one gives a single column all of it, and the first of
   * two four fifths. */
  virtual void LayoutColumns(int width);
  virtual void OnColumnClick(const NMLISTVIEW& click);
  /** Opens the menu when a selected row is clicked again. */
  virtual void OnItemChanging(const NMLISTVIEW& change);
  virtual void OnRightClick();

  /** Column 0 is offered `firstWidth`, and column 1 gets what is left. */
  void LayoutTwoColumns(int firstWidth);
  /** Sets a column's width, unless the user has dragged it to one of their own. */
  void OfferColumnWidth(int column, int width);
  /** For a list without menus and tooltips: the helper no longer hears of the mouse. */
  void DetachMouse();
  /** Has the model show "URL" or "URL frame". */
  void ShowLink(std::string_view link);

  CKorvoUIListHelper helper_;
  CKorvoObjectList& model_;
  /** Set after a menu, so that the click which follows it does not open the next. */
  bool menuShown_ = true;

 private:
  CListCtrl& CreateControl(CWnd* parent, UINT style);
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSetItem(ModelKey key, int row);
  void OnDeleteMessage(WPARAM, int row) { OnDeleteItem(row); }
  void OnRedraw();
  void OnSize(UINT type, int cx, int cy);
  void OnEraseBkgnd(CDC* dc) { helper_.EraseBackground(dc); }
  void OnButtonDown(UINT flags, CPoint point);
  void OnButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnDoubleClick();

  CWnd& parent_;
  std::map<int, int> offeredWidths_;
  bool followsMouse_ = true;
};

}  // namespace korvo
