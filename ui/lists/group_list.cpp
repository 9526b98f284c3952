/*
 * Shows groups with a name, a count of users and a picture, and sorts them again whenever a count
 * is written. UpdateItem adds or refreshes a row, and both ways lead through SetCount, which does
 * the sorting. The commands act on the selected row's key, mostly by posting a message to the
 * model.
 */
#include "ui/lists/group_list.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "ui/lists/link.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

// Indexes the helper's images, so the order must match `kPictures`.
enum Image { kImageNotJoined, kImageJoined, kImageModerated };
constexpr std::string_view kPictures[] = {"row_group", "row_group_joined", "row_group_moderated"};

}  // namespace

CKorvoUIGroupList::CKorvoUIGroupList(CWnd* parent) : CKorvoUIList(parent, kListGroups, kModelListStyle) {
  for (const std::string_view picture : kPictures) helper_.AddBitmap(picture);
  InsertColumn(Settings().GetString("[CommonString]headerGroupName"));
  InsertColumn(Settings().GetString("[ListTabs]tabAvatarName"));
}

int CKorvoUIGroupList::ImageOf(ModelKey key) const {
  // Tested first, so a moderated group keeps this picture whether or not the user has joined it.
  if (model_.TestHandleFlag(key, kHandleModerated)) return kImageModerated;
  return model_.HasChatWindow(key) ? kImageJoined : kImageNotJoined;
}

void CKorvoUIGroupList::UpdateItem(ModelKey key, int row) {
  const int count = model_.GetUserCount(key);
  if (row >= 0) {
    SetItemImage(row, ImageOf(key));
    // The count is compared with the number already in the cell because SetCount sorts the whole
    // list, which would be wasted work when nothing has changed.
    if (LeadingInt(GetItemText(row, kCountColumn)) != count) SetCount(row, count);
  } else if (model_.HasHandle(key)) {
    SetCount(InsertItem(0, model_.GetHandleName(key), ImageOf(key), key), count);
  }
}

void CKorvoUIGroupList::SetCount(int row, int count) {
  SetItemText(row, kCountColumn, std::to_string(count));
  // Sorting can move the row, so `row` must not be used after this call.
  helper_.Sort(kCountColumn);
}

void CKorvoUIGroupList::OnDeleteItem(int row) {
  TraceMessage(" CKorvoUIGroupList::OnDeleteItem(%d)\n", row);
  DeleteItem(row);
}

void CKorvoUIGroupList::RunCommand(UINT command) {
  const ModelKey key = helper_.GetSelectedKey();
  if (!model_.HasHandle(key)) return;
  switch (command) {
    // The muting is one switch in the model: the selected key plays no part in it beyond the check
    // above.
    case kCmdMute: model_.SetMutePublic(!model_.IsPublicMuted()); break;
    case kCmdJoinGroup: model_.PostMessage(WM_KORVO_UI_JOINGROUP, key); break;
    case kCmdLeaveGroup: model_.PostMessage(WM_KORVO_UI_LEAVECHAT, key); break;
    case kCmdModerateGroup: ShowModerationPage(); break;
    default: break;
  }
}

void CKorvoUIGroupList::ShowModerationPage() {
  const std::string page = Settings().GetString("[World Params]moderation");
  if (page.empty()) return;
  // Any member can name a group, and the name must stay one value inside the world's URL.
  const std::string group = PercentEncode(GetItemText(GetNextSelected(), 0));
  // The page is split from its target before the name goes in, so a group's name cannot shift the
  // border between them.
  const Link link = Link::Parse(page);
  const std::string url = CKorvoApp::ReplaceAll(link.url, "%group%", group, true, false).value_or(link.url);
  model_.SendMessage(WM_KORVO_UI_SHOWDOCUMENT, url, link.target);
}

}  // namespace korvo
