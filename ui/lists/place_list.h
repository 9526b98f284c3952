#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

/** The places of the community with their head counts, the fullest first. A double click goes there. */
class CKorvoUIPlaceList : public CKorvoUIList {
 public:
  explicit CKorvoUIPlaceList(CWnd* parent);

  /** Writes the count into the row of the current place, if there is one. */
  void SetCurrentSceneCount(int count);
  /** Takes the server's count of the members of all places; a change asks for fresh counts. */
  void SetServerTotal(int total);
  /** The sum of the counts of all rows. */
  int GetTotalUserCount() const;

 private:
  void UpdateItem(ModelKey key, int row) override;
  void RunCommand(UINT command) override;
  void OnOpenItem() override;
  void OnColumnClick(const NMLISTVIEW& click) override;

  void SetRowCount(int row, int count);
  void AskForCounts();
  void OnTimer();

  /** Fresh counts were asked for a moment ago; `kAgain` once the count here has changed since. */
  enum class AskPending { kNone, kQuiet, kAgain } askPending_ = AskPending::kNone;
  int sortColumn_ = kCountColumn;
  int serverTotal_ = -1;
};

}  // namespace korvo
