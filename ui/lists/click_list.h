#pragma once

#include "platform/win/list_ctrl.h"

namespace korvo {

class CDialog;

/** A list in a dialog that takes a click only while the dialog's fields are valid. */
class CKorvoClickListCtrl : public CListCtrl {
 public:
  CKorvoClickListCtrl();

  void SetOwnerDialog(CDialog* dialog) { owner_ = dialog; }
  /** The row under the last left click, in whichever column; -1 for none. */
  int GetClickedRow() const { return clickedRow_; }
  /** Keeps the clicked row the same one when another has been inserted. */
  void OnRowInserted(int row) {
    if (row <= clickedRow_) ++clickedRow_;
  }

 private:
  void OnLButtonDown(UINT flags, CPoint point);

  CDialog* owner_ = nullptr;
  int clickedRow_ = -1;
};

}  // namespace korvo
