#pragma once

#include "platform/win/drawing.h"
#include "platform/win/wnd.h"

namespace korvo {

inline constexpr UINT TCS_BUTTONS = 1 << 0;         // the tabs look like flat buttons
inline constexpr UINT TCS_OWNERDRAWFIXED = 1 << 1;  // DrawItem draws each tab; itemID is its index

// Sent only for what the user does. The record is a plain NMHDR.
inline constexpr UINT TCN_SELCHANGING = 100;  // the old tab is still current; a result other than 0 keeps it
inline constexpr UINT TCN_SELCHANGE = 101;

/** A row of tabs along the top of the window; tabs that do not fit are reached with arrows. The area below is
 *  free for child windows, which the owner shows, hides and places. Mouse messages include those over the
 * tabs, and WM_ERASEBKGND paints behind them. An index outside the tabs changes nothing and reads as empty.
 */
class CTabCtrl : public CWnd {
 public:
  /** The list may grow afterwards, and must outlive its use. */
  void SetImageList(const CImageList* images);

  /** Returns the new tab's index, or -1 without a window. The first tab becomes current; after that the
   *  current tab stays the same one, whatever its index becomes. An image of -1 is none. */
  int InsertItem(int index, std::string_view text, int image = -1);
  /** When the current tab goes, a neighbour takes its place. False outside the tabs. */
  bool DeleteItem(int index);
  int GetItemCount() const;

  void SetItemText(int index, std::string_view text);
  std::string GetItemText(int index) const;
  /** What assistive technology reads for the tab, where its label alone (a picture, a count) says too little.
   *  An empty name leaves it the label. */
  void SetItemAccessibleName(int index, std::string_view name);
  void SetItemImage(int index, int image);
  int GetItemImage(int index) const;

  /** -1 while there is no tab. */
  int GetCurSel() const;
  /** Returns the tab that was current. */
  int SetCurSel(int index);

  /** In client coordinates. */
  CRect GetItemRect(int index) const;
  /** The tab at a point of the client area, or -1. */
  int HitTest(CPoint point) const;
  /** The client area below the tabs. */
  CRect GetDisplayRect() const;

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

}  // namespace korvo
