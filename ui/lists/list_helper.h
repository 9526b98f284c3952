#pragma once

#include <string>
#include <string_view>

#include "platform/win/list_ctrl.h"
#include "platform/win/tooltip.h"
#include "session/require_model.h"
#include "ui/lists/list_kind.h"

namespace korvo {

/** Of every picture on a row or a list tab. */
inline constexpr CSize kListImageSize{30, 15};
/** Holds numbers in the lists of places, groups and logs. */
inline constexpr int kCountColumn = 1;
/** The state of the row that the user has chosen. */
inline constexpr UINT kCurrentRowState = LVIS_SELECTED | LVIS_FOCUSED;

/** An unseen child of a list that does what all lists have in common. It turns the model's notifications into
 *  WM_KORVO_LISTITEM_* messages for the list, whose rows have their model key as item data. */
class CKorvoUIListHelper : public CWnd {
 public:
  /** Throws `CResourceException` without a model, which must outlive it, or when the list has no window. */
  CKorvoUIListHelper(CListCtrl& list, ListKind kind, bool changed);
  ~CKorvoUIListHelper() override;

  ListKind GetKind() const { return kind_; }
  CKorvoObjectList& GetModel() const { return model_; }

  /** Adds a picture of resources/images/ to the list's images, and returns its index. Throws without it. */
  int AddBitmap(std::string_view name);

  /** Sorts by a column. With LVS_SORTASCENDING, which places new rows, the greatest comes first. */
  void Sort(int column);
  /** Turns the direction round and sorts. */
  void OnColumnClick(int column);

  /** The key's row, or -1. */
  int FindItem(ModelKey key) const { return list_.FindItem(key); }
  /** The first selected row, or with `asData` its item data; -1 without one. */
  std::intptr_t GetSelected(bool asData) const;
  /** 0 without a selected row. */
  ModelKey GetSelectedKey() const;
  /** Selects the key's row alone, scrolls to it and returns it; -1 without one. */
  int SelectHandle(ModelKey key);

  /** Whether a row came, changed or went since the flag was cleared. A `value` other than -1 sets it first.
   */
  bool ChangedFlag(int value = -1);
  std::string GetCountText() const { return std::to_string(list_.GetItemCount()); }

  /** Gives the list the world's panel colours. */
  void EraseBackground(CDC* dc);
  /** These two take the right button too. */
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  /** Shows the tooltip of a row whose text does not fit. */
  void OnMouseMove(UINT flags, CPoint point);

  /** The row under the last press, or -1 for a press on an icon or on empty space. */
  int GetClickedLabel() const;
  void SetLastClickedRow(int row) { lastClickedRow_ = row; }
  /** Opens the menu that the last press calls for, if any. The left button must have clicked the row before.
   */
  void OnClickItem();
  /** Shows the selected row's menu for the list's own kind, or `kListOwnMenu`. Not while the left button is
   * held. */
  void RunPopupMenu(ListKind menuKind);

  /** Switches between the icon view and the report view. */
  void ToggleView();
  /** One list tick: now and then, or when forced, the places and the groups are asked for again. */
  void PeriodicRefresh(bool force);
  /** How many list ticks "now and then" is. */
  static int GetRefreshPeriod();
  /** Updates every row, and deletes those whose key has gone. */
  void RefreshAll();

 private:
  void OnListDelete();
  void OnListNew(ModelKey key);
  void OnListPreDelete(ModelKey key);
  void OnListUpdate(ModelKey key);
  void OnListComplete();
  void PostRow(ModelKey key, int row);

  CKorvoObjectList& model_;
  CListCtrl& list_;
  const ListKind kind_;
  CToolTipCtrl tooltip_;
  CImageList images_{kListImageSize};
  CPoint clickPoint_;
  int lastClickedRow_ = -1;
  bool changed_;
  bool leftButtonDown_ = false;
  int refreshCountdown_;
};

}  // namespace korvo
