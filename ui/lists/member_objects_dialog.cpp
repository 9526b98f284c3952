#include "ui/lists/member_objects_dialog.h"

#include "control/app/text.h"
#include "session/object_list.h"
#include "session/require_model.h"

namespace korvo {

CKorvoMemberObjectsDlg::CKorvoMemberObjectsDlg(CWnd* parent, ModelKey member)
    : CDialog("member_objects", parent), model_(RequireModel()), member_(member) {
  On(WM_SIZE, &CKorvoMemberObjectsDlg::OnSize);
  On(WM_DESTROY, &CKorvoMemberObjectsDlg::OnDestroy);
  On(WM_KORVO_OBJ_PREDELETE, &CKorvoMemberObjectsDlg::OnMemberLeaving);
}

bool CKorvoMemberObjectsDlg::OnInitDialog() {
  SetWindowText(FormatSetting("[DialogTitles]memberObjects", model_.GetHandleName(member_)));
  model_.AddListener(this, kListenAvatars);
  list_.emplace(this, member_).RequestObjects();
  PostMessage(WM_SIZE, 0, CSize(-1, -1));
  return true;
}

void CKorvoMemberObjectsDlg::OnSize() {
  Default();
  if (list_) list_->MoveWindow(GetClientRect());
}

void CKorvoMemberObjectsDlg::OnDestroy() {
  Default();
  model_.RemoveListener(this, kListenAvatars);
  list_.reset();
}

void CKorvoMemberObjectsDlg::OnMemberLeaving(ModelKey key) {
  if (key == member_) EndDialog(0);
}

}  // namespace korvo
