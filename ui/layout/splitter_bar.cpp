/*
 * Paints the bar between two panes and hands its mouse presses and drag moves to the parent, which
 * does the moving.
 */
#include "ui/layout/splitter_bar.h"

#include "platform/win/drawing.h"
#include "ui/panel_look.h"

namespace korvo {

CKorvoSplitterBar::CKorvoSplitterBar(CWnd* layout, Orientation orientation) : orientation_(orientation) {
  On(WM_PAINT, &CKorvoSplitterBar::OnPaint);
  On(WM_LBUTTONDOWN, &CKorvoSplitterBar::OnLButtonDown);
  On(WM_MOUSEMOVE, &CKorvoSplitterBar::OnMouseMove);
  if (!Create(WS_CHILD | WS_VISIBLE, CRect(), layout)) AfxThrowResourceException();
  SetCursor(orientation == kHorizontal ? IDC_SIZENS : IDC_SIZEWE);
}

void CKorvoSplitterBar::OnPaint() {
  CPaintDC dc(this);
  if (IsPlainLook()) {
    dc.FillSolidRect(GetClientRect(), PanelBackColour());
    return;
  }
  dc.FillSolidRect(GetClientRect(), GetSysColor(COLOR_BTNFACE));
  dc.DrawEdge(GetClientRect(), orientation_ == kHorizontal ? BF_TOP | BF_BOTTOM : BF_LEFT | BF_RIGHT);
}

void CKorvoSplitterBar::OnMouseMove(UINT flags, CPoint point) {
  // Matters only until the parent has captured the mouse; from then on it gets the moves directly.
  if (flags == MK_LBUTTON) PassOn(WM_MOUSEMOVE, flags, point);
}

void CKorvoSplitterBar::PassOn(UINT message, UINT flags, CPoint point) {
  CWnd* layout = GetParent();
  // Goes by way of the screen: x = 3 on a bar at 400 reaches the parent as 403.
  layout->SendMessage(message, flags, layout->ScreenToClient(ClientToScreen(point)));
}

}  // namespace korvo
