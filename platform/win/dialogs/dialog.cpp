#include "platform/win/dialog.h"

#include <map>

#include "platform/win/application.h"
#include "platform/win/dialogs/dialog_peer.h"
#include "platform/win/dialogs/template.h"
#include "platform/win/menu.h"

namespace korvo {
namespace {

bool g_rightToLeft = false;

struct Binding {
  CWnd* control = nullptr;
  UINT style = 0;
};

CWnd* MainWindow() {
  for (CWnd* window : CWnd::GetTopLevelWindows()) {
    if ((window->GetStyle() & WS_POPUP) == 0 && window->IsWindowVisible()) return window;
  }
  return nullptr;
}

bool IsButtonOfKind(const CWnd* window, UINT kind) {
  return dynamic_cast<const CButton*>(window) != nullptr && (window->GetStyle() & BS_TYPEMASK) == kind;
}

bool IsUsable(const CWnd& control) { return (control.GetStyle() & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

bool WantsFirstFocus(const CWnd& control) {
  if (!IsUsable(control) || (control.GetStyle() & WS_TABSTOP) == 0) return false;
  if (IsButtonOfKind(&control, BS_AUTORADIOBUTTON)) return static_cast<const CButton&>(control).GetCheck();
  const QWidget* widget = win::WidgetOf(control);
  return (widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->property("readOnly").toBool();
}

}  // namespace

struct CDialog::Parts {
  void CreateControls(CDialog& dialog, const win::DialogTemplate& layout) {
    std::vector<win::DialogPeer::Slot> created;
    for (const win::ControlTemplate& entry : layout.controls) {
      const Binding binding = BindingFor(entry);
      CWnd& control = *binding.control;
      if (!control.Create(entry.style | binding.style, {}, &dialog, entry.id,
                          dialog.GetExStyle() & kRightToLeftStyles)) {
        AfxThrowResourceException();
      }
      if (!entry.text.empty()) control.SetWindowText(entry.text);
      if (auto* icon = dynamic_cast<CStatic*>(&control)) icon->SetBitmap(CBitmap(entry.picture));
      created.push_back({control.GetSafeHwnd(), entry.rect});
    }
    win::PeerOf<win::DialogPeer>(dialog)->Arrange(layout.size, std::move(created));
  }

  Binding BindingFor(const win::ControlTemplate& entry) {
    if (const auto bound = bindings.find(entry.id); bound != bindings.end()) return bound->second;
    if (entry.make == nullptr) {
      throw CResourceException(templateName + ": nothing is bound to control " + std::to_string(entry.id));
    }
    return {ownControls.emplace_back(entry.make()).get()};
  }

  std::string templateName;
  HWND parent = kNoWindow;
  std::map<UINT, Binding> bindings;
  std::vector<std::unique_ptr<CWnd>> ownControls;
  bool startsVisible = false;
  // Shared with DoModal, which may outlive this object.
  std::shared_ptr<std::optional<int>> result = std::make_shared<std::optional<int>>();
};

void SetRightToLeftDialogs(bool rightToLeft) { g_rightToLeft = rightToLeft; }

CDialog::CDialog(std::string_view templateName, CWnd* parent) : parts_(std::make_unique<Parts>()) {
  parts_->templateName = templateName;
  if (parent != nullptr) parts_->parent = parent->GetSafeHwnd();
}

CDialog::~CDialog() = default;

bool CDialog::Open() {
  if (GetSafeHwnd() != kNoWindow) return false;
  const win::DialogTemplate layout = win::LoadDialogTemplate(parts_->templateName);
  parts_->result->reset();
  parts_->ownControls.clear();
  parts_->startsVisible = (layout.style & WS_VISIBLE) != 0;
  CWnd* owner = IsWindow(parts_->parent) ? FromHandle(parts_->parent) : MainWindow();
  const UINT exStyle = layout.exStyle | (g_rightToLeft ? kRightToLeftStyles : 0);
  if (!CWnd::Create(layout.style & ~WS_VISIBLE, {}, owner, 0, exStyle)) return false;

  const HWND handle = GetSafeHwnd();
  SetWindowText(layout.title);
  parts_->CreateControls(*this, layout);
  if (OnInitDialog() && IsWindow(handle)) FocusFirstControl();
  return IsWindow(handle);
}

int CDialog::DoModal() {
  const std::shared_ptr<const std::optional<int>> result = parts_->result;
  if (!Open()) return IDCANCEL;
  const HWND handle = GetSafeHwnd();
  if (!*result) {
    EndMenu();
    ReleaseCapture();
    win::WidgetOf(*this)->setWindowModality(Qt::ApplicationModal);
    ShowWindow(SW_SHOW);
    RunMessageLoopUntil([&] { return result->has_value() || !IsWindow(handle); });
  }
  if (IsWindow(handle)) DestroyWindow();
  return result->value_or(IDCANCEL);
}

bool CDialog::Create() {
  if (!Open()) return false;
  if (parts_->startsVisible && !*parts_->result) ShowWindow(SW_SHOW);
  return true;
}

void CDialog::EndDialog(int result) {
  if (!*parts_->result) *parts_->result = result;
  ShowWindow(SW_HIDE);
}

bool CDialog::UpdateData(bool save) {
  if (GetSafeHwnd() == kNoWindow) return false;
  CDataExchange exchange(*this, save);
  DoDataExchange(exchange);
  return !exchange.HasFailed();
}

void CDialog::SetDlgItemText(UINT id, std::string_view text) {
  if (CWnd* control = GetDlgItem(id)) control->SetWindowText(text);
}

std::string CDialog::GetDlgItemText(UINT id) const {
  const CWnd* control = GetDlgItem(id);
  return control != nullptr ? control->GetWindowText() : std::string();
}

const std::string& CDialog::GetTemplateName() const { return parts_->templateName; }

void CDialog::Bind(UINT id, CWnd& control, UINT style) { parts_->bindings[id] = {&control, style}; }

void CDialog::FocusFirstControl() {
  for (CWnd* control : GetChildren()) {
    if (!WantsFirstFocus(*control)) continue;
    if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SelectAll();
    return control->SetFocus();
  }
}

bool CDialog::PreTranslateMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  if (msg.wParam == VK_RETURN) return PressDefaultButton(FromHandle(msg.hwnd));
  if (msg.wParam != VK_ESCAPE) return false;
  SendMessage(WM_COMMAND, IDCANCEL);
  return true;
}

bool CDialog::PressDefaultButton(CWnd* focus) {
  const CWnd* button = IsButtonOfKind(focus, BS_PUSHBUTTON) ? focus : nullptr;
  for (const CWnd* control : GetChildren()) {
    if (button == nullptr && IsButtonOfKind(control, BS_DEFPUSHBUTTON)) button = control;
  }
  if (button == nullptr && IsButtonOfKind(GetDlgItem(IDOK), BS_PUSHBUTTON)) button = GetDlgItem(IDOK);
  if (button == nullptr) return false;
  if (IsUsable(*button))
    button->GetParent()->SendMessage(WM_COMMAND, button->GetDlgCtrlID(), button->GetSafeHwnd());
  return true;
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::DoDataExchange(CDataExchange&) {}

void CDialog::OnOK() {
  if (UpdateData()) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnCmdMsg(UINT id, UINT code) {
  if (CWnd::OnCmdMsg(id, code)) return true;
  if (code != BN_CLICKED || (id != IDOK && id != IDCANCEL)) return false;
  if (id == IDOK) {
    OnOK();
  } else {
    OnCancel();
  }
  return true;
}

LRESULT CDialog::DefWindowProc(const MSG& msg) {
  return msg.message == WM_CLOSE ? SendMessage(WM_COMMAND, IDCANCEL) : CWnd::DefWindowProc(msg);
}

std::unique_ptr<win::Peer> CDialog::CreatePeer(UINT) { return std::make_unique<win::DialogPeer>(); }

StockTexts& GetStockTexts() {
  static StockTexts texts;
  return texts;
}

void AfxMessageBox(std::string_view text, CWnd* parent) {
  class MessageBox : public CDialog {
   public:
    MessageBox(std::string_view message, CWnd* owner) : CDialog("message_box", owner), message_(message) {}

   private:
    bool OnInitDialog() override {
      SetWindowText(GetStockTexts().title);
      SetDlgItemText(IDOK, GetStockTexts().ok);
      SetDlgItemText(kMessageBoxTextId, message_);
      return true;
    }

    std::string message_;
  };
  MessageBox(text, parent).DoModal();
}

}  // namespace korvo
