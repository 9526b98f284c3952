/*
 * Keeps one row for each place that the model reports, with a picture that marks the current place
 * and a head count. A changed count goes through `SetRowCount`, which sorts the rows again by the
 * column that the user clicked last. Opening a row and the menu both end in `RunCommand`, which
 * works on the selected place.
 */
#include "ui/lists/place_list.h"

#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/names.h"
#include "session/object_list.h"
#include "ui/lists/place_properties_dialog.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

enum Image { kImagePlace, kImageCurrentPlace };
constexpr std::string_view kPictures[] = {"row_place", "row_place_current"};

// "hall.wrl Town Hall" gives "Town Hall"; a name without a blank is shown whole.
std::string PlaceName(const std::string& scene) {
  return Contains(scene, " ") ? std::string(Trim(AfterFirstBlank(scene))) : scene;
}

}  // namespace

CKorvoUIPlaceList::CKorvoUIPlaceList(CWnd* parent) : CKorvoUIList(parent, kListPlaces, kModelListStyle) {
  for (const std::string_view picture : kPictures) helper_.AddBitmap(picture);
  InsertColumn(Settings().GetString("[CommonString]headerPlaceName"));
  InsertColumn(Settings().GetString("[ListTabs]tabAvatarName"));
}

void CKorvoUIPlaceList::UpdateItem(ModelKey key, int row) {
  if (!model_.HasHandle(key)) return;
  // A negative row means that the place has none yet.
  if (row < 0) row = InsertItem(0, PlaceName(model_.GetHandleName(key)), -1, key);
  SetItemImage(row, key == model_.GetCurrentSceneKey() ? kImageCurrentPlace : kImagePlace);
  // Stays the last step, because the sort in it can move the row and make `row` stale.
  SetRowCount(row, model_.GetUserCount(key));
}

void CKorvoUIPlaceList::SetRowCount(int row, int count) {
  const std::string text = std::to_string(count);
  // An unchanged count leaves the rows where they are and spares the sort.
  if (text == GetItemText(row, kCountColumn)) return;
  SetItemText(row, kCountColumn, text);
  helper_.Sort(sortColumn_);
}

void CKorvoUIPlaceList::SetCurrentSceneCount(int count) {
  const int row = helper_.FindItem(model_.GetCurrentSceneKey());
  if (row >= 0) SetRowCount(row, count);
}

int CKorvoUIPlaceList::GetTotalUserCount() const {
  // The counts are the server's, and may be anything.
  std::int64_t total = 0;
  // Adds up the text of the cells, so the total agrees with what the user sees.
  for (int row = 0; row < GetItemCount(); ++row) total += LeadingInt(GetItemText(row, kCountColumn));
  return static_cast<int>(total);
}

void CKorvoUIPlaceList::OnColumnClick(const NMLISTVIEW& click) {
  // Remembered for the sorts that later counts set off.
  sortColumn_ = click.iSubItem;
  CKorvoUIList::OnColumnClick(click);
}

void CKorvoUIPlaceList::OnOpenItem() { RunCommand(kCmdGotoPlace); }

void CKorvoUIPlaceList::RunCommand(UINT command) {
  const ModelKey key = helper_.GetSelectedKey();
  // The place may have left the model while its row was selected.
  if (!model_.HasHandle(key)) return;
  if (command == kCmdGotoPlace) {
    model_.PostMessage(WM_KORVO_UI_GOTOSCENE, key);
  } else if (command == kCmdPlaceProperties) {
    CKorvoPlacePropertiesDlg dialog(key);
    model_.GetControl().RunModal(dialog);
  }
}

}  // namespace korvo
