#pragma once

#include "control/app/owner_draw_menu.h"
#include "ui/lists/list_kind.h"

namespace korvo {

class CKorvoObjectList;
class CListCtrl;

/** The commands of all the lists' menus. The chat macros follow from `kChatMacroCommandBase`. */
enum ListCommand : UINT {
  kCmdInvite = 510,
  kCmdQuitChat = 511,
  kCmdBeamTo = 512,
  kCmdMute = 513,  ///< a member, or the public chat
  kCmdMemberProperties = 514,
  kCmdHomePage = 515,
  kCmdMemberObjects = 516,
  kCmdWhisper = 517,
  kCmdPlaceProperties = 520,
  kCmdGotoPlace = 521,
  kCmdJoinGroup = 530,
  kCmdLeaveGroup = 531,
  kCmdModerateGroup = 533,
  kCmdOpenHelp = 540,
  kCmdOpenLog = 550,
  kCmdDeleteLogs = 551,
  kCmdMuteVoice = 570,
  kCmdSpeakSample = 571,
  kCmdVoiceProperties = 572,
  kCmdMuteAllVoices = 573,
  kCmdRefreshObjects = 597,
  kCmdIconView = 598,
  kCmdReportView = 599,
  kCmdFirstObjectAction = 901,
};

/** The command of `CKorvoObjectRecord::actions[index]`: 901, 903, 905 and so on. */
constexpr UINT ObjectActionCommand(std::size_t index) {
  return kCmdFirstObjectAction + 2 * static_cast<UINT>(index);
}
/** The other way round, for a command from `kCmdFirstObjectAction` up. */
constexpr std::size_t ObjectActionIndex(UINT command) { return (command - kCmdFirstObjectAction) / 2; }

/** One showing of a list's popup menu, with its submenus: built from the model as it is at that moment. */
class ListMenu {
 public:
  /** `menuKind` is `listKind` for the menu of the selected row, whose key is `key`, or `kListOwnMenu`. */
  ListMenu(CListCtrl& list, ListKind listKind, ListKind menuKind, ModelKey key);

  /** Shows the menu at the pointer. The choice reaches the list as WM_COMMAND. */
  void Track();

 private:
  void AddTitle();
  void AddListItems();
  void AddMemberItems();
  void AddContactItems();
  void AddGestureSubmenu();
  void AddVoiceSubmenu();
  void AddObjectsAndIgnoreItems();
  void AddPlaceItems();
  void AddGroupItems();
  void AddHelpItems();
  void AddLogItems();
  void AddObjectItems();

  CKorvoObjectList& model_;
  CListCtrl& list_;
  const ListKind listKind_;
  const ListKind menuKind_;
  const ModelKey key_;
  COwnerDrawMenu voiceMenu_;
  COwnerDrawMenu gestureMenu_;
  COwnerDrawMenu menu_;
};

}  // namespace korvo
