/*
 * Builds a list's popup menu in the constructor of `ListMenu` and shows it with `Track`. The title
 * and the cancel entry come first, then one method per kind of menu appends its entries in the
 * order in which they appear. Each method asks the model and the world's settings which entries
 * apply to `key_`, so a menu is made for one showing and not updated. The submenus are filled
 * before they are hung into `menu_`, and are members so that they live as long as it does.
 */
#include "ui/lists/popup_menus.h"

#include "chat/ui_chat.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "platform/win/list_ctrl.h"
#include "session/names.h"
#include "session/object_list.h"
#include "session/object_record.h"
#include "session/public_info.h"
#include "ui/lists/avatar_list.h"
#include "ui/lists/member_voice.h"

namespace korvo {
namespace {

std::string MenuTitle(std::string_view name) {
  return Settings().GetString("[MenuTitles]" + std::string(name));
}

void AddSeparator(COwnerDrawMenu& menu) { menu.AppendItem(MF_SEPARATOR); }

void AddItem(COwnerDrawMenu& menu, UINT command, std::string_view title, bool enabled = true) {
  menu.AppendItem(MF_OWNERDRAW | (enabled ? 0 : MF_GRAYED), command, MenuTitle(title));
}

// Tells the state by its pictures: a grey tick for on, an empty box for off, with a coloured tick
// as the second picture of each.
void AddSwitch(COwnerDrawMenu& menu, UINT command, std::string_view title, bool on) {
  menu.AppendItem(MF_OWNERDRAW, command, MenuTitle(title), on ? kMenuIconGreyTick : kMenuIconEmptyBox,
                  on ? kMenuIconRedTick : kMenuIconGreenTick);
}

// The parent entry holds the submenu's handle and its address, so `submenu` must not move or go
// away while the parent is in use.
void AddSubmenu(COwnerDrawMenu& menu, COwnerDrawMenu& submenu, std::string_view title) {
  menu.AppendItem(MF_OWNERDRAW | MF_POPUP, submenu.GetSafeHmenu(), MenuTitle(title), kMenuIconBlank,
                  kMenuIconGreenArrow, false, MessageParam(&submenu).value());
}

bool Uses3d() { return Settings().GetInt("[MultiUser]use3D") != 0; }

// The three kinds that `CKorvoUISharedObjectList` serves.
bool IsObjectList(ListKind kind) {
  return kind == kListPublicObjects || kind == kListOwnObjects || kind == kListMemberObjects;
}

}  // namespace

ListMenu::ListMenu(CListCtrl& list, ListKind listKind, ListKind menuKind, ModelKey key)
    : model_(RequireModel()),
      list_(list),
      listKind_(listKind),
      menuKind_(menuKind),
      key_(key),
      voiceMenu_(&list),
      gestureMenu_(&list),
      menu_(&list) {
  AddTitle();
  menu_.AppendItem(MF_OWNERDRAW, 0, MenuTitle("miPopupCancelName"), kMenuIconGreyCross, kMenuIconBlackCross);
  // A row whose object has left the model gets no entries beyond the title and the cancel entry.
  // Both of those carry command 0, which is no `ListCommand`.
  if (menuKind > 0 && !model_.HasHandle(key)) return;
  switch (menuKind) {
    case kListOwnMenu: AddListItems(); break;
    case kListMembers: AddMemberItems(); break;
    case kListPlaces: AddPlaceItems(); break;
    case kListGroups: AddGroupItems(); break;
    case kListHelp: AddHelpItems(); break;
    case kListChatLogs: AddLogItems(); break;
    case kListPublicObjects:
    case kListOwnObjects:
    case kListMemberObjects: AddObjectItems(); break;
    case kListSettings:
    case kListCards: break;
  }
}

void ListMenu::Track() {
  Shell& control = model_.GetControl();
  // The control's own way would end the dialog that holds the list.
  if (IsObjectList(menuKind_) && control.IsModalThreadRunning()) {
    menu_.TrackPopupMenu(0, GetCursorPos(), &list_);
  } else {
    control.TrackPopup(menu_, GetCursorPos(), list_);
  }
}

void ListMenu::AddTitle() {
  // Goes by the list and not by the menu, unlike the choice of entries in the constructor.
  if (listKind_ != kListMembers && listKind_ != kListPlaces && listKind_ != kListPublicObjects) return;
  std::string title = model_.GetHandleName(key_);
  // A place's name follows its URL.
  if (listKind_ == kListPlaces) title = Trim(AfterFirstBlank(title));
  // Without a name there is neither a title nor a separator below it.
  if (title.empty()) return;
  menu_.AppendItem(MF_OWNERDRAW, 0, title, kMenuIconNone, kMenuIconNone, true);
  AddSeparator(menu_);
}

void ListMenu::AddListItems() {
  AddSeparator(menu_);
  if (IsObjectList(listKind_)) {
    AddSwitch(menu_, kCmdRefreshObjects, "tlPopupRefreshName", false);
    AddSeparator(menu_);
  }
  const bool report = (list_.GetStyle() & LVS_REPORT) != 0;
  // The two switches work as a pair: exactly one of them is ticked.
  AddSwitch(menu_, kCmdIconView, "tlPopupSymbolsName", !report);
  AddSwitch(menu_, kCmdReportView, "tlPopupDetailsName", report);
}

// The user's own entry gets no contact, object or ignore items. An ignored member gets no contact
// or voice items, but keeps the switch that ends the ignoring.
void ListMenu::AddMemberItems() {
  const bool other = key_ != model_.GetOwnAvatarKey();
  const bool ignored = model_.TestHandleFlag(key_, kHandleIgnored);
  AddSeparator(menu_);
  if (other && !ignored) AddContactItems();
  if (!ignored && IsVoiceMenuOffered()) AddVoiceSubmenu();
  if (other) AddObjectsAndIgnoreItems();

  AddSeparator(menu_);
  // Any text hides the entry, even "0", since the setting is tested for being empty and not for
  // its value.
  if (Settings().GetString("[World Params]hideavatarprop").empty()) {
    AddItem(menu_, kCmdMemberProperties, "avPopupPropName");
  }
  const std::string homePage = Settings().GetString("[Public Info]urlTitleExt");
  // The world supplies the label itself, so it does not go through `MenuTitle`.
  if (!homePage.empty()) menu_.AppendItem(MF_OWNERDRAW, kCmdHomePage, homePage);
}

void ListMenu::AddContactItems() {
  if (Uses3d() && model_.IsShownIn3D(key_)) {
    AddItem(menu_, kCmdBeamTo, "avPopupBeamtoName");
    AddSeparator(menu_);
  }
  if (!Settings().GetBool("[World Params]protectpublicinput"))
    AddItem(menu_, kCmdWhisper, "avPopupWhisperName");
  if (Settings().GetInt("[World Params]nochatinvite") == 0) {
    // A member with a chat window can be left, and one without can be invited. While
    // `kHandleCalling` is set and there is no window yet, neither entry appears.
    if (model_.HasChatWindow(key_)) {
      AddItem(menu_, kCmdQuitChat, "avPopupQuitName");
    } else if (!model_.TestHandleFlag(key_, kHandleCalling)) {
      AddItem(menu_, kCmdInvite, "avPopupInviteName");
    }
  }
  AddGestureSubmenu();
}

void ListMenu::AddGestureSubmenu() {
  CKorvoUIChat* chat = CKorvoUIAvatarList::GetMacroWindow(key_);
  // Without a macro window there is nothing to fill the submenu with, and it is left out.
  if (chat == nullptr) return;
  chat->AddMacroItems(&gestureMenu_, true);
  AddSubmenu(menu_, gestureMenu_, "miPopupSendGestureName");
}

void ListMenu::AddVoiceSubmenu() {
  const bool enabled = Settings().GetBool("[Voice]enabled");
  const CKorvoPublicInfo* info = model_.GetPublicInfo(key_);
  // The entries for this one member need voice to be on here and in the member's public info. With
  // voice switched off, the submenu holds just the ticked switch for all voices, so it is never
  // empty.
  if (enabled && info != nullptr && info->GetVoiceEnabled()) {
    AddSwitch(voiceMenu_, kCmdMuteVoice, "avPopupVoiceMuteName", info->GetVoiceMuted());
    if (key_ == model_.GetOwnAvatarKey()) {
      AddItem(voiceMenu_, kCmdVoiceProperties, "avPopupVoicePropName");
    } else {
      AddItem(voiceMenu_, kCmdSpeakSample, "avPopupVoiceSpeakName");
    }
    AddSeparator(voiceMenu_);
  }
  AddSwitch(voiceMenu_, kCmdMuteAllVoices, "avPopupVoiceMuteAllName", !enabled);
  AddSubmenu(menu_, voiceMenu_, "avPopupVoiceName");
}

void ListMenu::AddObjectsAndIgnoreItems() {
  const bool hasObjects =
      Settings().GetBool("[ListTabs]tabPublicObjView") || Settings().GetBool("[ListTabs]tabPrivateObjView");
  if (hasObjects && model_.HasHandle(model_.GetPublicGroupKey())) {
    AddSeparator(menu_);
    AddItem(menu_, kCmdMemberObjects, "avPopupObjectName");
  }
  // The ignored flag alone does not tick the switch. A member who is ignored but still has a chat
  // window, or is calling, shows as not muted.
  const bool shutOut = model_.TestHandleFlag(key_, kHandleIgnored) &&
                       !model_.TestHandleFlag(key_, kHandleCalling) && !model_.HasChatWindow(key_);
  // A member who is shut out got no contact or voice items, so the separator from `AddMemberItems`
  // still stands above this part.
  if (!shutOut) AddSeparator(menu_);
  AddSwitch(menu_, kCmdMute, "avPopupMuteName", shutOut);
}

void ListMenu::AddPlaceItems() {
  AddSeparator(menu_);
  // There is no point in going to the place where the user already is.
  if (key_ != model_.GetCurrentSceneKey()) AddItem(menu_, kCmdGotoPlace, "scPopupGotoName");
  AddItem(menu_, kCmdPlaceProperties, "scPopupPropName");
}

void ListMenu::AddGroupItems() {
  const bool joined = model_.HasChatWindow(key_);
  AddSeparator(menu_);
  // The public chat is muted and not left: having no chat window for it counts as muted, and ticks
  // the switch.
  if (key_ == model_.GetPublicGroupKey()) {
    AddSwitch(menu_, kCmdMute, "avPopupMuteName", !joined);
  } else if (joined) {
    AddItem(menu_, kCmdLeaveGroup, "grPopupLeaveName");
  } else {
    AddItem(menu_, kCmdJoinGroup, "grPopupJoinName");
  }
  // Moderation is offered if the world's setting has any text, the group is not moderated yet and
  // the user has joined it.
  const bool canModerate = !Settings().GetString("[World Params]moderation").empty() &&
                           !model_.TestHandleFlag(key_, kHandleModerated);
  if (joined && canModerate) {
    AddSeparator(menu_);
    AddItem(menu_, kCmdModerateGroup, "grPopupModerateName");
  }
}

void ListMenu::AddHelpItems() {
  AddSeparator(menu_);
  AddItem(menu_, kCmdOpenHelp, "hePopupOpenName");
}

void ListMenu::AddLogItems() {
  AddSeparator(menu_);
  // Opening takes exactly one selected log; deleting stays enabled for several.
  AddItem(menu_, kCmdOpenLog, "loPopupOpenName", list_.GetSelectedCount() == 1);
  AddItem(menu_, kCmdOpenLog, "loPopupCopyName", false);
  AddSeparator(menu_);
  AddItem(menu_, kCmdDeleteLogs, "loPopupDeleteName");
}

void ListMenu::AddObjectItems() {
  const CKorvoObjectRecord* record = model_.GetHandleInfo(key_);
  // The actions come from the record, so without one the menu ends here.
  if (record == nullptr) return;
  AddSeparator(menu_);
  if (menuKind_ == kListPublicObjects && Uses3d()) {
    AddItem(menu_, kCmdBeamTo, "avPopupBeamtoName");
    AddSeparator(menu_);
  }
  // The command carries the index alone: the third action gets 905, and
  // `CKorvoUISharedObjectList::RunCommand` turns that back into 2. The order of `actions`
  // therefore has to hold until the choice arrives.
  for (std::size_t index = 0; index < record->actions.size(); ++index) {
    menu_.AppendItem(MF_OWNERDRAW, ObjectActionCommand(index), record->actions[index].label);
  }
}

}  // namespace korvo
