#include "ui/lists/place_list.h"

#include <utility>

#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/names.h"
#include "session/object_list.h"
#include "ui/lists/place_properties_dialog.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

enum Image { kImagePlace, kImageCurrentPlace };
constexpr UINT kAskTimer = 1;
constexpr UINT kAskIntervalMs = 5000;
constexpr std::string_view kPictures[] = {"row_place", "row_place_current"};

std::string PlaceName(const std::string& scene) {
  return Contains(scene, " ") ? std::string(Trim(AfterFirstBlank(scene))) : scene;
}

}  // namespace

CKorvoUIPlaceList::CKorvoUIPlaceList(CWnd* parent) : CKorvoUIList(parent, kListPlaces, kModelListStyle) {
  On(WM_TIMER, &CKorvoUIPlaceList::OnTimer);
  for (const std::string_view picture : kPictures) helper_.AddBitmap(picture);
  InsertColumn(Settings().GetString("[CommonString]headerPlaceName"));
  InsertColumn(Settings().GetString("[ListTabs]tabAvatarName"));
}

void CKorvoUIPlaceList::UpdateItem(ModelKey key, int row) {
  if (!model_.HasHandle(key)) return;
  if (row < 0) row = InsertItem(0, PlaceName(model_.GetHandleName(key)), -1, key);
  SetItemImage(row, key == model_.GetCurrentSceneKey() ? kImageCurrentPlace : kImagePlace);
  SetRowCount(row, model_.GetUserCount(key));
}

void CKorvoUIPlaceList::SetRowCount(int row, int count) {
  const std::string text = std::to_string(count);
  if (text == GetItemText(row, kCountColumn)) return;
  SetItemText(row, kCountColumn, text);
  helper_.Sort(sortColumn_);
}

void CKorvoUIPlaceList::SetCurrentSceneCount(int count) {
  const int row = helper_.FindItem(model_.GetCurrentSceneKey());
  if (row < 0) return;
  // Whoever came here left another place, and whoever went went somewhere: the server does not say by
  // itself how many the other places hold now.
  if (IsWindowVisible() && LeadingInt(GetItemText(row, kCountColumn)) != count) AskForCounts();
  SetRowCount(row, count);
}

void CKorvoUIPlaceList::SetServerTotal(int total) {
  // Whoever came to the community or left it may have done so in another place, whose count the server
  // does not push.
  const int previous = std::exchange(serverTotal_, total);
  if (previous >= 0 && previous != total && IsWindowVisible()) AskForCounts();
}

// With people coming and going that would be a question every second or so: one every few seconds says
// as much.
void CKorvoUIPlaceList::AskForCounts() {
  if (askPending_ != AskPending::kNone) {
    askPending_ = AskPending::kAgain;
    return;
  }
  model_.RequestSceneList();
  askPending_ = AskPending::kQuiet;
  SetTimer(kAskTimer, kAskIntervalMs);
}

void CKorvoUIPlaceList::OnTimer() {
  KillTimer(kAskTimer);
  const bool again = askPending_ == AskPending::kAgain;
  askPending_ = AskPending::kNone;
  if (again && IsWindowVisible()) AskForCounts();
}

int CKorvoUIPlaceList::GetTotalUserCount() const {
  // The counts are the server's, and may be anything.
  std::int64_t total = 0;
  for (int row = 0; row < GetItemCount(); ++row) total += LeadingInt(GetItemText(row, kCountColumn));
  return static_cast<int>(total);
}

void CKorvoUIPlaceList::OnColumnClick(const NMLISTVIEW& click) {
  sortColumn_ = click.iSubItem;
  CKorvoUIList::OnColumnClick(click);
}

void CKorvoUIPlaceList::OnOpenItem() { RunCommand(kCmdGotoPlace); }

void CKorvoUIPlaceList::RunCommand(UINT command) {
  const ModelKey key = helper_.GetSelectedKey();
  if (!model_.HasHandle(key)) return;
  if (command == kCmdGotoPlace) {
    model_.PostMessage(WM_KORVO_UI_GOTOSCENE, key);
  } else if (command == kCmdPlaceProperties) {
    CKorvoPlacePropertiesDlg dialog(key);
    model_.GetControl().RunModal(dialog);
  }
}

}  // namespace korvo
