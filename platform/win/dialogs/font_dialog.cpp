#include "platform/win/font_dialog.h"

#include <QFontDatabase>
#include <algorithm>

#include "platform/win/qt/convert.h"

namespace korvo {
namespace {

constexpr int kPointsPerInch = 72;

std::vector<std::string> FacesWith(const std::string& current) {
  QStringList faces = QFontDatabase::families();
  // The current face may only be installed under another name; confirming must not change it.
  if (!current.empty() && !faces.contains(win::ToQString(current))) faces << win::ToQString(current);
  faces.sort(Qt::CaseInsensitive);
  std::vector<std::string> names;
  for (const QString& face : faces) names.push_back(win::FromQString(face));
  return names;
}

}  // namespace

CFontDialog::CFontDialog(FontChoice initial, int smallestPoints, int largestPoints, CWnd* parent)
    : CDialog("font", parent),
      choice_(std::move(initial)),
      smallestPoints_(smallestPoints),
      largestPoints_(std::max(smallestPoints, largestPoints)) {
  for (const UINT list : {kFaceId, kSizeId}) OnControl(CBN_SELCHANGE, list, &CFontDialog::ShowSample);
  for (const UINT check : {kBoldId, kItalicId}) OnClicked(check, &CFontDialog::ShowSample);
}

bool CFontDialog::OnInitDialog() {
  const StockTexts& texts = GetStockTexts();
  SetWindowText(texts.fontTitle);
  SetDlgItemText(IDOK, texts.ok);
  SetDlgItemText(IDCANCEL, texts.cancel);
  SetDlgItemText(kBoldId, texts.bold);
  SetDlgItemText(kItalicId, texts.italic);

  auto& faces = Item<CComboBox>(kFaceId);
  for (const std::string& face : FacesWith(choice_.face)) faces.AddString(face);
  faces.SelectString(choice_.face);
  auto& sizes = Item<CComboBox>(kSizeId);
  for (int points = smallestPoints_; points <= largestPoints_; ++points)
    sizes.AddString(std::to_string(points));
  sizes.SetCurSel(std::clamp(choice_.points, smallestPoints_, largestPoints_) - smallestPoints_);
  Item<CButton>(kBoldId).SetCheck(choice_.bold);
  Item<CButton>(kItalicId).SetCheck(choice_.italic);
  ShowSample();
  return true;
}

void CFontDialog::OnOK() {
  choice_ = ReadControls();
  EndDialog(IDOK);
}

FontChoice CFontDialog::ReadControls() const {
  return {GetDlgItemText(kFaceId), smallestPoints_ + Item<CComboBox>(kSizeId).GetCurSel(),
          Item<CButton>(kBoldId).GetCheck(), Item<CButton>(kItalicId).GetCheck()};
}

void CFontDialog::ShowSample() {
  const FontChoice font = ReadControls();
  const int pixels = font.points * kPixelsPerInch / kPointsPerInch;
  Item(kSampleId).SetFont(CFont({-pixels, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.face}));
}

}  // namespace korvo
