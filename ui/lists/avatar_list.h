#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

class CKorvoUIChat;

/** The members of the current place, each with a picture of how the user stands to them. */
class CKorvoUIAvatarList : public CKorvoUIList {
 public:
  explicit CKorvoUIAvatarList(CWnd* parent);

  /** The window through which a macro reaches a member: the current one, unless that is a private chat with
   *  somebody else. May be null. */
  static CKorvoUIChat* GetMacroWindow(ModelKey member);

 private:
  void UpdateItem(ModelKey key, int row) override;
  void OnDeleteItem(int row) override;
  void LayoutColumns(int width) override;
  void OnOpenItem() override;
  void RunCommand(UINT command) override;

  int ImageOf(ModelKey key) const;
  void RunMemberCommand(UINT command, ModelKey key);
  void ShowHomePage(ModelKey key);

  const int nicknamePercent_;
};

}  // namespace korvo
