#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/win/drawing.h"
#include "platform/win/wnd.h"

namespace korvo {

inline constexpr UINT LVS_REPORT = 1 << 0;  // rows below column titles; without it, a grid of icons
inline constexpr UINT LVS_SINGLESEL = 1 << 1;
inline constexpr UINT LVS_SHOWSELALWAYS = 1 << 2;   // the selection shows without the focus too
inline constexpr UINT LVS_SORTASCENDING = 1 << 3;   // InsertItem places a row by its text, whatever its case
inline constexpr UINT LVS_SORTDESCENDING = 1 << 4;  // the same, last letter first
inline constexpr UINT LVS_AUTOARRANGE = 1 << 5;     // kept in the style; icons are always arranged
inline constexpr UINT LVS_NOSORTHEADER = 1 << 6;    // the column titles cannot be clicked
inline constexpr UINT LVS_OWNERDRAWFIXED = 1 << 7;  // WM_DRAWITEM draws each row; itemID is its index
inline constexpr UINT LVS_EDITLABELS = 1 << 8;      // a later click on a selected label starts to edit it

inline constexpr UINT LVIS_FOCUSED = 1 << 0;
inline constexpr UINT LVIS_SELECTED = 1 << 1;

// CListCtrl::HitTest.
inline constexpr UINT LVHT_ONITEMICON = 1 << 0;
inline constexpr UINT LVHT_ONITEMLABEL = 1 << 1;  // anywhere else along the row

/** The record of all a list's notifications, which are sent only for what the user does. Besides those below
 *  there are NM_CLICK, NM_DBLCLK and NM_RCLICK, as the button goes up; iItem is -1 on empty space. */
struct NMLISTVIEW : NMHDR {
  int iItem = -1;
  int iSubItem = 0;
  UINT uOldState = 0;
  UINT uNewState = 0;
  std::string text;
};

/** The title of column iSubItem was clicked. */
inline constexpr UINT LVN_COLUMNCLICK = 100;
/** The left button is about to change the state of row iItem. As it goes up over the row it confirms the
 *  state, from selected and focused to the same. A list with multiple selection then drops the selection that
 *  the press had found there, from LVIS_SELECTED to 0, and selects that row alone. */
inline constexpr UINT LVN_ITEMCHANGING = 101;
/** The label of row iItem was edited to `text`. The label changes only for a result other than 0. */
inline constexpr UINT LVN_ENDLABELEDIT = 102;

/** Rows of plain texts with a picture and a number of the owner's, in columns or as icons. The client area
 * lies below the column titles. Finding, changing and inserting a row stay quick however many there are. A
 * row or column that does not exist changes nothing, and reads as empty, 0 or -1. */
class CListCtrl : public CWnd {
 public:
  using ItemData = std::uintptr_t;

  /** The list may grow afterwards, and must outlive its use. */
  void SetImageList(const CImageList* images);
  void SetBkColor(COLORREF color);
  void SetTextColor(COLORREF color);

  /** Adds a column after the others, and returns its index. */
  int InsertColumn(std::string_view title, int width = 0);
  int GetColumnCount() const;
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  /** In the list's font. */
  int GetStringWidth(std::string_view text) const;

  /** Inserts before `row`, at the end for a row that does not exist, or where the sort style says. Returns
   * the new row. An image of -1 is none. */
  int InsertItem(int row, std::string_view text, int image = -1, ItemData data = 0);
  bool DeleteItem(int row);
  bool DeleteAllItems();
  int GetItemCount() const;
  /** A row with this data. */
  int FindItem(ItemData data) const;
  /** Orders the rows by their texts in one column. Equal rows keep their order, and all keep their state. */
  void SortItems(int column, const std::function<bool(std::string_view, std::string_view)>& before);

  /** The row stays where it is, whatever the sort style. */
  void SetItemText(int row, int column, std::string_view text);
  std::string GetItemText(int row, int column) const;
  void SetItemImage(int row, int image);
  int GetItemImage(int row) const;
  /** The name of the row's picture. */
  std::string GetItemImageName(int row) const;
  ItemData GetItemData(int row) const;

  /** Changes the LVIS_ bits of `mask`. The focus, and a single selection, leave the row that had them. */
  void SetItemState(int row, UINT state, UINT mask);
  UINT GetItemState(int row) const;
  int GetSelectedCount() const;
  /** The first selected row after `row`. */
  int GetNextSelected(int row = -1) const;
  void EnsureVisible(int row);

  /** The row at a point of the client area, with the part of it in `flags`. */
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  /** The whole row, or the icon's cell. */
  CRect GetItemRect(int row) const;
  /** One column of a row; for column 0 without the picture. Follows a right-to-left list. */
  CRect GetSubItemRect(int row, int column) const;

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

}  // namespace korvo
