#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

/** One row for each `SettingsEntry` that the world offers. A single click runs it. */
class CKorvoUISettingsList : public CKorvoUIList {
 public:
  explicit CKorvoUISettingsList(CWnd* parent);

 private:
  void FillEntries();
  void OnClick(const NMLISTVIEW& click);
};

}  // namespace korvo
