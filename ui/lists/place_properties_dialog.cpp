/*
 * Shows the name and address of one place, and can turn into a form for entering another. The
 * constructor collects the texts, `DoDataExchange` ties them to the boxes, and `OnOK` reads them
 * back. A click with Ctrl and Shift sets `editable_`, without which OK merely closes the dialog.
 */
#include "ui/lists/place_properties_dialog.h"

#include "control/app/dialog_helpers.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "session/require_model.h"

namespace korvo {
namespace {

constexpr UINT kSmoothMovement = 273;
constexpr UINT kNameLabel = 322;
constexpr UINT kUrlLabel = 323;

}  // namespace

CKorvoPlacePropertiesDlg::CKorvoPlacePropertiesDlg(ModelKey key, CWnd* parent)
    : CDialog("place_properties", parent), model_(RequireModel()) {
  OnClicked(kAccept, &CKorvoPlacePropertiesDlg::OnOK);
  On(WM_LBUTTONDOWN, &CKorvoPlacePropertiesDlg::OnLButtonDown);

  // The current place is described by the server settings; another one has just its handle name,
  // with the URL before the first blank.
  if (key == model_.GetCurrentSceneKey()) {
    sceneUrl_ = Settings().GetString("[Server]3dscene");
    url_ = Settings().GetString("[Server]scene");
    name_ = Settings().GetString("[Server]sname");
  } else {
    url_ = model_.GetHandleName(key);
  }
  if (const std::size_t blank = url_.find(' '); blank != std::string::npos) {
    // The name has to be taken before the next line cuts it off. One from the settings is kept.
    if (name_.empty()) name_ = url_.substr(blank);
    url_.resize(blank);
  }
}

bool CKorvoPlacePropertiesDlg::OnInitDialog() {
  SetInterfaceTexts(*this, "[DialogTitles]placeProperties",
                    {{kNameLabel, "[DialogString]static012"},
                     {kUrlLabel, "[DialogString]static013"},
                     {kSmoothMovement, "[DialogString]static014"},
                     {kAccept, "[ButtonTitles]ok"},
                     kCancelText});
  if (!sceneUrl_.empty()) Item(kSceneUrl).ShowWindow(SW_SHOW);
  const bool result = CDialog::OnInitDialog();
  CloseUpSceneUrlRow();
  return result;
}

// May run more than once: after the first move the OK button lies above the lower edge of the
// hidden box, and the method returns early.
void CKorvoPlacePropertiesDlg::CloseUpSceneUrlRow() {
  if (!sceneUrl_.empty()) return;
  const auto place = [this](UINT id) { return ScreenToClient(Item(id).GetWindowRect()); };
  // A text that needs more room lays the dialog out afresh, with the buttons below the box again.
  if (place(kAccept).top < place(kSceneUrl).bottom) return;
  // One row's height, as the distance between the tops of the two boxes.
  const int shift = place(kSceneUrl).top - place(kUrl).top;
  for (const UINT id : {UINT{kAccept}, UINT{IDCANCEL}, kSmoothMovement}) {
    CRect moved = place(id);
    moved.OffsetRect(0, -shift);
    Item(id).MoveWindow(moved);
  }
  CRect frame = GetWindowRect();
  // Keeps a dialog that is not yet on screen centred: with a shift of 30, a frame from 100 to 400
  // becomes 115 to 385, and its middle stays at 250. A visible one keeps its top edge.
  if (!IsWindowVisible()) frame.OffsetRect(0, shift / 2);
  frame.bottom -= shift;
  MoveWindow(frame);
}

void CKorvoPlacePropertiesDlg::DoDataExchange(CDataExchange& exchange) {
  DDX_Text(exchange, kName, name_);
  DDX_Text(exchange, kUrl, url_);
  DDX_Text(exchange, kSceneUrl, sceneUrl_);
}

void CKorvoPlacePropertiesDlg::OnLButtonDown(UINT flags) {
  constexpr UINT kUnlockKeys = MK_CONTROL | MK_SHIFT;
  // Both bits must be set; Ctrl alone does not unlock.
  if ((flags & kUnlockKeys) == kUnlockKeys) {
    Item<CEdit>(kName).SetReadOnly(false);
    Item<CEdit>(kUrl).SetReadOnly(false);
    SetDlgItemText(kAccept, Settings().GetString("[ButtonTitles]load"));
    // The new button text may have laid the dialog out afresh.
    CloseUpSceneUrlRow();
    editable_ = true;
  }
  Default();
}

void CKorvoPlacePropertiesDlg::OnOK() {
  UpdateData();
  const std::string url(Trim(url_));
  // An address of nothing but blanks closes the dialog and leaves the user in the present place.
  if (editable_ && !url.empty()) {
    // Nothing of the place that the user leaves may stay behind.
    model_.RequestCloseScene(false);
    model_.EnterScene(url, name_, "", "");
  }
  EndDialog(0);
}

}  // namespace korvo
