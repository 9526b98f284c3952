#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

/** The places of the community with their head counts, the fullest first. A double click goes there. */
class CKorvoUIPlaceList : public CKorvoUIList {
 public:
  explicit CKorvoUIPlaceList(CWnd* parent);

  /** Writes the count into the row of the current place, if there is one. */
  void SetCurrentSceneCount(int count);
  /** The sum of the counts of all rows. */
  int GetTotalUserCount() const;

 private:
  void UpdateItem(ModelKey key, int row) override;
  void RunCommand(UINT command) override;
  void OnOpenItem() override;
  void OnColumnClick(const NMLISTVIEW& click) override;

  void SetRowCount(int row, int count);
  int sortColumn_ = kCountColumn;
};

}  // namespace korvo
