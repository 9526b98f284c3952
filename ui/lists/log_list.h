#pragma once

#include <string>
#include <vector>

#include "ui/lists/list_view.h"

namespace korvo {

/** The chat logs on the disk, with their sizes, to be opened or deleted. */
class CKorvoUILogList : public CKorvoUIList {
 public:
  explicit CKorvoUILogList(CWnd* parent);

  void ScanLogDirectories();
  void OnOutdated() override { ScanLogDirectories(); }

 private:
  void AddFile(const std::string& path);
  void ShowSize(int row, int kilobytes);
  const std::string& PathOf(int row) const { return paths_[GetItemData(row)]; }

  void RunCommand(UINT command) override;
  void OnOpenItem() override;
  void DeleteSelectedLogs();
  void OnItemChanging(const NMLISTVIEW& change) override;
  void OnRightClick() override;

  const int image_;
  /** A row's item data is its place here. */
  std::vector<std::string> paths_;
  /** A click has ended on a selected row; if that row was selected before, its menu is due. */
  bool menuDue_ = false;
};

}  // namespace korvo
