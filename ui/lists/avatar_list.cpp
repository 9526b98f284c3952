/*
 * Fills one row for each avatar key with a name, interests and a picture, and carries out the
 * commands chosen on it. UpdateItem and OnDeleteItem read what they need from the model by key, so
 * a row holds no state of its own beyond that key. A command from a menu or from OnOpenItem goes
 * through RunCommand, which hands it to the voice code, a chat window or RunMemberCommand
 * according to its number.
 */
#include "ui/lists/avatar_list.h"

#include "chat/chat_tab_ctrl.h"
#include "control/app/settings.h"
#include "session/object_list.h"
#include "session/public_info.h"
#include "ui/lists/link.h"
#include "ui/lists/member_objects_dialog.h"
#include "ui/lists/member_voice.h"
#include "ui/lists/popup_menus.h"
#include "ui/settings/settings_dialogs.h"

namespace korvo {
namespace {

constexpr int kInterestsColumn = 1;

// The values index the helper's images, so they must keep the order of `kPictures`: kImageIgnored
// is 2, and so is the place of "row_member_ignored".
enum Image {
  kImageOwn,
  kImageChatting,
  kImageIgnored,
  kImageCalling,
  kImageBot,
  kImageMember,
  kImageBodiless
};
constexpr std::string_view kPictures[] = {
    "row_member_own", "row_member_chatting", "row_member_ignored",  "row_member_calling",
    "row_member_bot", "row_member",          "row_member_bodiless",
};

}  // namespace

CKorvoUIAvatarList::CKorvoUIAvatarList(CWnd* parent)
    : CKorvoUIList(parent, kListMembers, kModelListStyle),
      nicknamePercent_(Settings().GetInt("[World Params]nicknamecolsize")) {
  // The helper numbers pictures from 0 in the order they are added, so no other picture may be
  // added before these.
  for (const std::string_view picture : kPictures) helper_.AddBitmap(picture);
  InsertColumn(Settings().GetString("[Public Info]userNameTitle"));
  InsertColumn(Settings().GetString("[Public Info]interestsTitle"));
}

// The first match wins, so the order of the tests is the priority: an ignored member with an open
// chat window gets the chatting picture.
int CKorvoUIAvatarList::ImageOf(ModelKey key) const {
  if (key == model_.GetOwnAvatarKey()) return kImageOwn;
  if (model_.HasChatWindow(key)) return kImageChatting;
  if (model_.TestHandleFlag(key, kHandleIgnored)) return kImageIgnored;
  if (model_.TestHandleFlag(key, kHandleCalling)) return kImageCalling;
  if (model_.IsBot(key)) return kImageBot;
  return model_.IsShownIn3D(key) ? kImageMember : kImageBodiless;
}

void CKorvoUIAvatarList::UpdateItem(ModelKey key, int row) {
  // The helper posts the messages for avatars, so the key may have left the model by the time its
  // row is due.
  if (!model_.HasHandle(key)) return;
  const std::string name = model_.GetHandleName(key);
  // A negative row asks for a new one. The row returned is used from here on, not the 0 passed in,
  // because a sorting list picks the place itself.
  if (row < 0) row = InsertItem(0, name, -1, key);
  SetItemText(row, 0, name);
  SetItemImage(row, ImageOf(key));
  if (const CKorvoPublicInfo* info = model_.GetPublicInfo(key)) {
    SetItemText(row, kInterestsColumn, info->GetInterests());
  }
}

void CKorvoUIAvatarList::OnDeleteItem(int row) {
  // Read before DeleteItem, which takes the item data away with the row.
  const auto key = static_cast<ModelKey>(GetItemData(row));
  CKorvoChatTabCtrl* chats = CKorvoChatTabCtrl::GetChatTabCtrl();
  if (chats != nullptr && model_.TestHandleFlag(key, kHandleWhisperWindow)) chats->RemoveWhisperWindow(key);
  DeleteItem(row);
}

void CKorvoUIAvatarList::LayoutColumns(int width) {
  // A setting of 130 counts as 100 and one of -5 as 0. The product comes before the division, so
  // 40 percent of 250 gives 100, where 40 / 100 alone would be 0.
  LayoutTwoColumns(width * std::clamp(nicknamePercent_, 0, 100) / 100);
}

void CKorvoUIAvatarList::OnOpenItem() {
  const ModelKey key = helper_.GetSelectedKey();
  // The user's own avatar, and a member without a body in the scene, cannot be beamed to, so for
  // them the settings pick the properties, the menu or the home page.
  if (key != model_.GetOwnAvatarKey() && model_.IsShownIn3D(key)) {
    RunCommand(kCmdBeamTo);
  } else if (Settings().GetString("[World Params]hideavatarprop").empty()) {
    RunCommand(kCmdMemberProperties);
  } else if (Settings().GetString("[Public Info]urlTitleExt").empty()) {
    helper_.RunPopupMenu(kListMembers);
  } else {
    RunCommand(kCmdHomePage);
  }
}

void CKorvoUIAvatarList::RunCommand(UINT command) {
  const ModelKey key = helper_.GetSelectedKey();
  // The macro range has no upper bound, so the voice range is tested first. HasHandle guards the
  // member commands alone.
  if (command >= kCmdMuteVoice && command <= kCmdMuteAllVoices) {
    RunVoiceCommand(model_, command, key);
  } else if (command > kChatMacroCommandBase) {
    if (CKorvoUIChat* chat = GetMacroWindow(key)) chat->SendMacro(command, true);
  } else if (model_.HasHandle(key)) {
    RunMemberCommand(command, key);
  }
}

void CKorvoUIAvatarList::RunMemberCommand(UINT command, ModelKey key) {
  switch (command) {
    case kCmdInvite: model_.PostMessage(WM_KORVO_UI_CALLPEER, key); break;
    case kCmdQuitChat: model_.PostMessage(WM_KORVO_UI_LEAVECHAT, key); break;
    case kCmdBeamTo: model_.PostMessage(WM_KORVO_UI_LOCATE, key); break;
    case kCmdMute: model_.PostMessage(WM_KORVO_UI_IGNORE, key); break;
    case kCmdMemberProperties: RunPersonalDataDialog(model_, key); break;
    case kCmdHomePage: ShowHomePage(key); break;
    case kCmdMemberObjects: {
      CKorvoMemberObjectsDlg dialog(this, key);
      model_.GetControl().RunModal(dialog);
      break;
    }
    case kCmdWhisper:
      if (ChatTabs* chats = ChatTabs::Get()) {
        chats->AddChatWindow(kChatWhisperWindow, key, model_.GetHandleName(key), true);
      }
      break;
    default: break;
  }
}

void CKorvoUIAvatarList::ShowHomePage(ModelKey key) {
  const CKorvoPublicInfo* info = model_.GetPublicInfo(key);
  // The test sees the page without its target, while ShowLink gets the whole text, so that a frame
  // named after the blank still counts.
  if (info != nullptr && Link::Parse(info->GetUrl()).IsSafeHomePage()) ShowLink(info->GetUrl());
}

CKorvoUIChat* CKorvoUIAvatarList::GetMacroWindow(ModelKey member) {
  CKorvoChatTabCtrl* chats = CKorvoChatTabCtrl::GetChatTabCtrl();
  CKorvoUIChat* current = chats != nullptr ? chats->GetCurrentChatWindow() : nullptr;
  // Covers three cases at once: no window at all, which returns null, a group window, and a
  // private chat with this very member.
  if (current == nullptr || current->IsGroupWindow() || current->GetPartnerHandle() == member) return current;
  const ModelKey publicGroup = RequireModel().GetPublicGroupKey();
  // `chats` cannot be null here, since `current` came from it. A key of 0 means that there is no
  // public group to fall back on.
  return publicGroup != 0 ? chats->GetChatWindow(publicGroup) : nullptr;
}

}  // namespace korvo
