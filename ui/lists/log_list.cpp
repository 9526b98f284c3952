#include "ui/lists/log_list.h"

#include <algorithm>

#include "chat/chat_log.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/object_list.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

constexpr std::string_view kExtension = ".htm";
constexpr std::string_view kDirectoryKeys[] = {
    "[User]publicLogDirectory",
    "[User]groupLogDirectory",
    "[User]privateLogDirectory",
};

/** The settings are joined as they are, so one without a closing slash also begins each file's name. */
std::vector<std::string> FindLogs(const std::string& prefix) {
  const std::string directory(os::DirectoryOf(prefix));
  std::vector<std::string> logs;
  for (const os::FileInfo& file : os::ListDirectory(directory)) {
    const std::string path = directory + file.name;
    if (!file.isDirectory && path.starts_with(prefix) && EndsWithNoCase(path, kExtension))
      logs.push_back(path);
  }
  return logs;
}

void DeleteIfConfirmed(const std::string& path) {
  if (!AskToConfirm(FormatSetting("[DialogString]fileDeleteRequest", path))) return;
  if (!CKorvoChatLog::DeleteLog(path)) ShowErrorBox(FormatSetting("[DialogString]fileDeleteError", path));
}

}  // namespace

CKorvoUILogList::CKorvoUILogList(CWnd* parent)
    : CKorvoUIList(parent, kListChatLogs, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTASCENDING),
      image_(helper_.AddBitmap("row_log")) {
  InsertColumn(Settings().GetString("[CommonString]headerLogName"));
  InsertColumn(Settings().GetString("[CommonString]headerSizeName"));
  ScanLogDirectories();
}

void CKorvoUILogList::ScanLogDirectories() {
  DeleteAllItems();
  paths_.clear();
  const std::string base =
      Settings().GetString("[User]localDirectory") + Settings().GetString("[User]chatLogDirectory");
  for (const std::string_view key : kDirectoryKeys) {
    for (const std::string& path : FindLogs(Replaced(base + Settings().GetString(key), "\\", "/")))
      AddFile(path);
  }
}

void CKorvoUILogList::AddFile(const std::string& path) {
  if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return;
  std::string_view name = os::FileNameOf(path);
  name.remove_suffix(kExtension.size());
  const int row = InsertItem(-1, name, image_, paths_.size());
  paths_.push_back(path);
  ShowSize(row, CKorvoChatLog::GetLogSize(path, /*openClosed=*/true));
}

void CKorvoUILogList::ShowSize(int row, int kilobytes) {
  SetItemText(row, kCountColumn, Format("%d KB", kilobytes));
}

void CKorvoUILogList::RunCommand(UINT command) {
  if (command == kCmdOpenLog) OnOpenItem();
  if (command == kCmdDeleteLogs) DeleteSelectedLogs();
}

void CKorvoUILogList::OnOpenItem() {
  menuDue_ = false;
  if (const int row = GetNextSelected(); row >= 0)
    model_.SendMessage(WM_KORVO_UI_SHOWDOCUMENT, PathOf(row), "");
}

// While a question is open, the list may be filled anew or even deleted.
void CKorvoUILogList::DeleteSelectedLogs() {
  std::vector<std::string> chosen;
  for (int row = GetNextSelected(); row >= 0; row = GetNextSelected(row)) chosen.push_back(PathOf(row));
  const HWND window = GetSafeHwnd();
  for (const std::string& path : chosen) DeleteIfConfirmed(path);
  if (IsWindow(window)) ScanLogDirectories();
}

void CKorvoUILogList::OnItemChanging(const NMLISTVIEW& change) {
  const int row = helper_.GetClickedLabel();
  if (row < 0) return;
  if (GetFocus() != this) return helper_.SetLastClickedRow(row);

  if (change.uOldState == kCurrentRowState && change.uNewState == kCurrentRowState) {
    menuDue_ = true;
  } else if (change.uOldState == 0 && change.uNewState == kCurrentRowState) {
    menuDue_ = false;
    helper_.SetLastClickedRow(change.iItem);
    // Only a log that is still being written can have grown.
    const int size = CKorvoChatLog::GetLogSize(PathOf(change.iItem), /*openClosed=*/false);
    if (size > 0) ShowSize(change.iItem, size);
  } else if (change.uOldState == LVIS_SELECTED && change.uNewState == 0 && std::exchange(menuDue_, false)) {
    helper_.OnClickItem();
  }
}

void CKorvoUILogList::OnRightClick() {
  menuDue_ = false;
  helper_.OnClickItem();
}

}  // namespace korvo
