#include "ui/lists/click_list.h"

#include "platform/win/dialog.h"

namespace korvo {

CKorvoClickListCtrl::CKorvoClickListCtrl() { On(WM_LBUTTONDOWN, &CKorvoClickListCtrl::OnLButtonDown); }

void CKorvoClickListCtrl::OnLButtonDown(UINT, CPoint point) {
  if (owner_ != nullptr && !owner_->UpdateData()) return;
  // Only the height counts, so that a click beyond the last column finds its row too.
  clickedRow_ = HitTest({GetItemRect(0).CenterPoint().x, point.y});
  Invalidate();
  Default();
}

}  // namespace korvo
