/*
 * Lets the user choose how to connect: by UDP, by TCP or through one of two proxies.
 * `ReadSettings` loads the members, `DoDataExchange` moves them to and from the controls, and
 * `OnOK` stores them once `CheckValues` has let them pass. `radioIndex_` counts radio buttons,
 * while the settings hold option values; `MapOption` translates between the two. Choosing a button
 * only changes which proxy fields are visible, so what was typed for the other proxy is kept.
 */
#include "ui/settings/firewall_dialog.h"

#include "control/app/app.h"
#include "control/app/dialog_helpers.h"
#include "control/app/plugin_host.h"
#include "control/app/profile.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "platform/win/text.h"
#include "session/object_list.h"
#include "session/require_model.h"
#include "ui/lists/link.h"

namespace korvo {
namespace {

// The text buffer of a Win32 tool tip request has 80 characters, the closing null among them.
constexpr std::size_t kLongestToolTip = 79;
constexpr int kHighestPort = 65535;

struct Choice {
  UINT button;
  std::string_view tooltipKey;
};

// In the order of the radio buttons.
constexpr Choice kChoices[] = {
    {CKorvoFirewallDlg::kUdp, "[Firewall]UDPTooltip"},
    {CKorvoFirewallDlg::kTcp, "[Firewall]TCPTooltip"},
    {CKorvoFirewallDlg::kCsProxy, "[Firewall]CsProxyTooltip"},
    {CKorvoFirewallDlg::kHttpProxy, "[Firewall]HttpProxyTooltip"},
};

}  // namespace

CKorvoFirewallDlg::CKorvoFirewallDlg(CWnd* parent) : CDialog("firewall", parent) {
  // All four buttons share one handler, which gets the button's id and so knows which fields to
  // show.
  for (const Choice& choice : kChoices) OnClicked(choice.button, &CKorvoFirewallDlg::ShowProxyFields);
  OnClicked(kHelp, &CKorvoFirewallDlg::OnHelp);
  OnNotify(TTN_NEEDTEXT, kAnyControl, &CKorvoFirewallDlg::OnToolTip);
}

// Swaps the proxy and direct TCP, whose buttons stand in the other order than their option values,
// and leaves the rest as it is. It is its own inverse, so reading and storing both use it.
int CKorvoFirewallDlg::MapOption(int value) {
  if (value == kFirewallCsProxy) return kFirewallDirectTcp;
  return value == kFirewallDirectTcp ? kFirewallCsProxy : value;
}

bool CKorvoFirewallDlg::OnInitDialog() {
  // Called for its exception alone: without a model the dialog does not open.
  RequireModel();
  EnableToolTips();
  SetInterfaceTexts(*this, "[DialogTitles]firewallSettings",
                    {kOkText,
                     kCancelText,
                     {kHelp, "[ListTabs]tabHelpName"},
                     {kPortsLabel, "[DialogString]static022"},
                     {kMinPortLabel, "[DialogString]static023"},
                     {kMaxPortLabel, "[DialogString]static024"},
                     {kUdp, "[DialogString]static025"},
                     {kTcp, "[DialogString]static029"},
                     {kCsProxy, "[DialogString]static026"},
                     {kHttpProxy, "[DialogString]static042"},
                     {kHostLabel, "[DialogString]static027"},
                     {kPortLabel, "[DialogString]static028"},
                     {kRelogon, "[DialogString]static030"}});
  // Has to come before the fields are shown, because `radioIndex_` picks the button.
  ReadSettings();
  ShowProxyFields(kChoices[radioIndex_].button);
  return CDialog::OnInitDialog();
}

void CKorvoFirewallDlg::DoDataExchange(CDataExchange& exchange) {
  DDX_Check(exchange, kRelogon, relogon_);
  DDX_Text(exchange, kMinPort, minPort_);
  DDX_Text(exchange, kMaxPort, maxPort_);
  DDX_Radio(exchange, kUdp, radioIndex_);
  DDX_Text(exchange, kHttpHost, httpProxy_.host);
  DDX_Text(exchange, kHttpPort, httpProxy_.port);
  DDX_Text(exchange, kCsHost, csProxy_.host);
  DDX_Text(exchange, kCsPort, csProxy_.port);
  // The values are checked together only when each could be read by itself, so the user hears of
  // one error at a time.
  if (exchange.IsSaving() && !exchange.HasFailed()) CheckValues(exchange);
}

void CKorvoFirewallDlg::ReadSettings() {
  const CKorvoSettings& settings = Settings();
  const int option = settings.GetInt("[Firewall]firewallOption");
  // An option outside the known range falls back to UDP, which also keeps `radioIndex_` a valid
  // index into `kChoices`.
  radioIndex_ = MapOption(option >= kFirewallUdp && option <= kFirewallHttpTunnel ? option : kFirewallUdp);
  minPort_ = settings.GetInt("[Firewall]minPort");
  maxPort_ = settings.GetInt("[Firewall]maxPort");
  httpProxy_ = {settings.GetString("[Firewall]proxyServer"), settings.GetInt("[Firewall]proxyPort")};
  csProxy_ = {settings.GetString("[Firewall]proxyCsServer"), settings.GetInt("[Firewall]proxyCsPort")};
  // The browser's proxy is a suggestion for users who have stored none.
  if (!httpProxy_.host.empty()) return;

  const std::string ofBrowser = CKorvoApp::GetBrowserProxy();
  // "proxy:8080" becomes the host "proxy" and port 8080; a text without a colon is not used.
  if (const std::size_t colon = ofBrowser.find(':'); colon != std::string::npos) {
    httpProxy_ = {ofBrowser.substr(0, colon), LeadingInt(ofBrowser.substr(colon + 1))};
  }
}

void CKorvoFirewallDlg::StoreSettings() const {
  // Needs a name: a temporary would end with this line and not span the writes below.
  const ProfileBatch oneWrite;
  CKorvoSettings& settings = Settings();
  settings.StoreInt("[Firewall]firewallOption", MapOption(radioIndex_), /*write=*/true);
  settings.StoreInt("[Firewall]minPort", minPort_, /*write=*/true);
  settings.StoreInt("[Firewall]maxPort", maxPort_, /*write=*/true);
  settings.StoreInt("[Firewall]proxyPort", httpProxy_.port, /*write=*/true);
  settings.Store("[Firewall]proxyServer", httpProxy_.host, /*write=*/true);
  settings.StoreInt("[Firewall]proxyCsPort", csProxy_.port, /*write=*/true);
  settings.Store("[Firewall]proxyCsServer", csProxy_.host, /*write=*/true);
}

// The fields of the two proxies lie on top of each other, and share their labels.
void CKorvoFirewallDlg::ShowProxyFields(UINT button) {
  const bool cs = button == kCsProxy;
  const bool http = button == kHttpProxy;
  const auto show = [this](std::initializer_list<UINT> ids, bool shown) {
    for (const UINT id : ids) Item(id).ShowWindow(shown ? SW_SHOW : SW_HIDE);
  };
  // With UDP or TCP the labels are hidden, so their text can stay as it was.
  if (cs || http) {
    SetDlgItemText(kHostLabel,
                   Settings().GetString(cs ? "[DialogString]static027" : "[DialogString]static050"));
  }
  show({kHostLabel, kPortLabel}, cs || http);
  show({kCsHost, kCsPort}, cs);
  show({kHttpHost, kHttpPort}, http);
}

// A login would go on over a range that runs backwards or a proxy without an address, and never say so.
void CKorvoFirewallDlg::CheckValues(CDataExchange& exchange) const {
  const auto isPort = [](int port) { return port >= 1 && port <= kHighestPort; };
  // Two zeros stand for no range and are accepted; 0 with 5000 is refused, as are 6000 with 5000
  // and a port above 65535.
  const bool anyPort = minPort_ == 0 && maxPort_ == 0;
  if (!anyPort && (!isPort(minPort_) || !isPort(maxPort_) || minPort_ > maxPort_)) {
    return exchange.Fail(kMinPort, Settings().GetString("[DialogString]firewallPorts"));
  }
  const bool cs = radioIndex_ == MapOption(kFirewallCsProxy);
  // UDP and TCP use no proxy, so whatever is left in the hidden fields does not matter.
  if (!cs && radioIndex_ != MapOption(kFirewallHttpTunnel)) return;
  const Proxy& proxy = cs ? csProxy_ : httpProxy_;
  const std::string refusal = Settings().GetString("[DialogString]firewallProxy");
  // The failure names the field of the chosen proxy, as the other one is hidden. A host of blanks
  // counts as empty.
  if (Trim(proxy.host).empty()) return exchange.Fail(cs ? kCsHost : kHttpHost, refusal);
  if (!isPort(proxy.port)) exchange.Fail(cs ? kCsPort : kHttpPort, refusal);
}

void CKorvoFirewallDlg::OnOK() {
  // After a refused value the dialog stays open and nothing has been stored.
  if (!UpdateData()) return;
  CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  // The settings are stored even without a model; only the reconnect needs one.
  if (relogon_ && model != nullptr) model->SetReconnect(true);
  StoreSettings();
  EndDialog(IDOK);
}

void CKorvoFirewallDlg::OnHelp() {
  CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  const std::string help = Settings().GetString("[World Params]helpfw");
  // The button does nothing if the world names no help page.
  if (model == nullptr || help.empty()) return;
  const Link page = Link::Parse(help);
  model->PostMessage(WM_KORVO_UI_SHOWDOCUMENT, page.url, page.target);
  // A plug-in's browser shows nothing while a dialog is open.
  if (IsNetscapeMode()) OnCancel();
}

void CKorvoFirewallDlg::OnToolTip(TOOLTIPTEXT& tip) {
  for (const Choice& choice : kChoices) {
    // `idFrom` is the id of the control under the pointer; one that is not among the choices
    // leaves the text untouched.
    if (choice.button == tip.idFrom)
      tip.text = CutToBytes(Settings().GetString(choice.tooltipKey), kLongestToolTip);
  }
}

}  // namespace korvo
