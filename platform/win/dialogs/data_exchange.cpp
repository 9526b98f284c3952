#include "platform/win/data_exchange.h"

#include <algorithm>
#include <utility>

#include "platform/os/strings.h"
#include "platform/win/dialog.h"
#include "platform/win/text.h"

namespace korvo {
namespace {

/** Null once the pass has failed, or the dialog has gone while a message box was showing. */
template <class Control>
Control* ControlOf(const CDataExchange& exchange, UINT id) {
  const CDialog& dialog = exchange.GetDialog();
  return exchange.HasFailed() || dialog.GetSafeHwnd() == kNoWindow ? nullptr : &dialog.Item<Control>(id);
}

std::vector<CButton*> RadioGroup(CButton& first) {
  const std::vector<CWnd*> siblings = first.GetParent()->GetChildren();
  std::vector<CButton*> group{&first};
  for (auto next = std::find(siblings.begin(), siblings.end(), &first) + 1; next != siblings.end(); ++next) {
    auto* button = dynamic_cast<CButton*>(*next);
    if (button == nullptr || (button->GetStyle() & (BS_TYPEMASK | WS_GROUP)) != BS_AUTORADIOBUTTON) break;
    group.push_back(button);
  }
  return group;
}

}  // namespace

void CDataExchange::Fail(UINT id, std::string_view message) {
  if (std::exchange(failed_, true)) return;
  AfxMessageBox(message, &dialog_);
  CWnd* control = dialog_.GetDlgItem(id);
  if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SelectAll();
  if (control != nullptr) control->SetFocus();
}

void DDX_Text(CDataExchange& exchange, UINT id, std::string& value) {
  auto* control = ControlOf<CWnd>(exchange, id);
  if (control == nullptr) return;
  if (exchange.IsSaving()) {
    value = control->GetWindowText();
  } else if (control->GetWindowText() != value) {
    control->SetWindowText(value);
  }
}

void DDX_Text(CDataExchange& exchange, UINT id, int& value) {
  std::string text = std::to_string(value);
  DDX_Text(exchange, id, text);
  const auto number = ParseInt(Trim(text));
  if (number && std::in_range<int>(*number)) {
    value = static_cast<int>(*number);
  } else {
    exchange.Fail(id, GetStockTexts().enterInteger);
  }
}

void DDX_Check(CDataExchange& exchange, UINT id, bool& value) {
  auto* button = ControlOf<CButton>(exchange, id);
  if (button == nullptr) return;
  if (exchange.IsSaving()) {
    value = button->GetCheck();
  } else {
    button->SetCheck(value);
  }
}

void DDX_Radio(CDataExchange& exchange, UINT firstId, int& index) {
  auto* first = ControlOf<CButton>(exchange, firstId);
  if (first == nullptr) return;
  if (exchange.IsSaving()) index = -1;
  int position = 0;
  for (CButton* button : RadioGroup(*first)) {
    if (!exchange.IsSaving()) button->SetCheck(position == index);
    if (button->GetCheck() && exchange.IsSaving()) index = position;
    ++position;
  }
}

void DDV_MaxChars(CDataExchange& exchange, UINT id, std::string& value, std::size_t bytes) {
  auto* edit = ControlOf<CEdit>(exchange, id);
  if (edit == nullptr) return;
  edit->LimitText(bytes);
  if (exchange.IsSaving()) value.resize(CutToBytes(value, bytes).size());
}

}  // namespace korvo
