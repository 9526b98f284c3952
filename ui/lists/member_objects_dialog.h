#pragma once

#include <optional>

#include "platform/win/dialog.h"
#include "ui/lists/shared_object_list.h"

namespace korvo {

/** Lists the objects of one member, until the user has acted on one or the member leaves. */
class CKorvoMemberObjectsDlg : public CDialog {
 public:
  /** Throws `CResourceException` without a model. */
  CKorvoMemberObjectsDlg(CWnd* parent, ModelKey member);

 private:
  bool OnInitDialog() override;
  void OnSize();
  void OnDestroy();
  void OnMemberLeaving(ModelKey key);

  CKorvoObjectList& model_;
  const ModelKey member_;
  std::optional<CKorvoUISharedObjectList> list_;
};

}  // namespace korvo
