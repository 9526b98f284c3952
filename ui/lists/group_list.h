#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

/** The chat groups with their numbers of members, the largest first. */
class CKorvoUIGroupList : public CKorvoUIList {
 public:
  explicit CKorvoUIGroupList(CWnd* parent);

 private:
  void UpdateItem(ModelKey key, int row) override;
  void OnDeleteItem(int row) override;
  void RunCommand(UINT command) override;

  int ImageOf(ModelKey key) const;
  void SetCount(int row, int count);
  void ShowModerationPage();
};

}  // namespace korvo
