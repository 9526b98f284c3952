#pragma once

#include "platform/win/wnd.h"

namespace korvo {

/** The bar between two panes. It only shows itself: its parent gets its presses and does the dragging. */
class CKorvoSplitterBar : public CWnd {
 public:
  enum Orientation { kHorizontal = 1, kVertical = 2 };

  /** Throws `CResourceException` when `layout` has no window. */
  CKorvoSplitterBar(CWnd* layout, Orientation orientation);

 private:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point) { PassOn(WM_LBUTTONDOWN, flags, point); }
  void OnMouseMove(UINT flags, CPoint point);
  void PassOn(UINT message, UINT flags, CPoint point);

  const Orientation orientation_;
};

}  // namespace korvo
