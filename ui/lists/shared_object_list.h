#pragma once

#include "session/object_record.h"
#include "ui/lists/list_view.h"
#include "ui/lists/object_columns.h"

namespace korvo {

/** The public objects of the place, the user's own, or another member's, with the actions that each offers.
 *  It asks the object service for them once, and then follows the model. */
class CKorvoUISharedObjectList : public CKorvoUIList {
 public:
  /** `scope` is the key of a scene or an avatar. The list of another member's objects must have a dialog as
   *  its parent, which it ends after an action. */
  CKorvoUISharedObjectList(CWnd* parent, ModelKey scope);
  ~CKorvoUISharedObjectList() override;

  /** Does nothing if the list has asked already. */
  void RequestObjects();
  /** Takes the list's objects out of the model and the world, and asks for them again. */
  void Refresh();

  void OnTabChosen() override { RequestObjects(); }
  void OnOutdated() override { requested_ = false; }

 private:
  void UpdateItem(ModelKey key, int row) override;
  void RunCommand(UINT command) override;
  void OnOpenItem() override;
  void LayoutColumns(int width) override;

  bool IsAnotherMembers() const { return helper_.GetKind() == kListMemberObjects; }
  ModelKey KeyAt(int row) const { return static_cast<ModelKey>(GetItemData(row)); }
  void ShowObject(ModelKey key, int row, const CKorvoObjectRecord& record);
  void RunAction(ModelKey key, CKorvoObjectRecord::Action action);
  bool Confirm(ModelKey key, const std::string& label);
  void SendAction(ModelKey key, const CKorvoObjectRecord::Action& action);
  void CloseDialog();

  const ModelKey scope_;
  /** Of another member, as the object service writes it; else empty. */
  const std::string ownerId_;
  const ObjectColumns columns_;
  const int image_;
  bool requested_ = false;
};

}  // namespace korvo
