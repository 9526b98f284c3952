#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

/** The places of the community with their head counts, the fullest first. A double click goes there. */
class CKorvoUIPlaceList : public CKorvoUIList, public PlaceCounts {
 public:
  explicit CKorvoUIPlaceList(CWnd* parent);

  void SetCurrentSceneCount(int count) override;
  int GetTotalUserCount() const override;

 private:
  static constexpr int kCountColumn = 1;

  void UpdateItem(ModelKey key, int row) override;
  void RunCommand(UINT command) override;
  void OnOpenItem() override;
  void OnColumnClick(const NMLISTVIEW& click) override;

  void SetRowCount(int row, int count);

  int sort_column_ = kCountColumn;
};

}  // namespace korvo
