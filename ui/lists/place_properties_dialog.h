#pragma once

#include <string>

#include "platform/win/dialog.h"
#include "session/model_keys.h"

namespace korvo {

class CKorvoObjectList;

/** Shows a place's name and URL. A click on the dialog with Ctrl and Shift held unlocks both, and the OK
 *  button then enters the place that they name. */
class CKorvoPlacePropertiesDlg : public CDialog {
 public:
  enum Control : UINT { kName = 269, kUrl = 270, kAccept = 271, kSceneUrl = 274 };

  /** Throws `CResourceException` without a model. */
  explicit CKorvoPlacePropertiesDlg(ModelKey key, CWnd* parent = nullptr);

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;
  /** Without a scene address, moves the buttons up into the row of its hidden box, and shortens the
   *  dialog to match. */
  void CloseUpSceneUrlRow();
  void OnLButtonDown(UINT flags);

  CKorvoObjectList& model_;
  std::string name_;
  std::string url_;
  std::string sceneUrl_;
  bool editable_ = false;
};

}  // namespace korvo
