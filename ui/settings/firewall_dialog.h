#pragma once

#include <string>

#include "platform/win/dialog.h"
#include "platform/win/tooltip.h"

namespace korvo {

/** How the client reaches the server: the local ports, the kind of connection and its proxy. OK stores them,
 *  and with the re-logon box asks for a new login through the model's `SetReconnect`. */
class CKorvoFirewallDlg : public CDialog {
 public:
  enum Control : UINT {
    kHelp = 9,
    kUdp = 204,
    kCsProxy = 205,
    kTcp = 206,
    kHttpProxy = 207,
    kMinPort = 234,
    kMaxPort = 235,
    kHttpHost = 237,
    kHttpPort = 238,
    kCsHost = 239,
    kCsPort = 240,
    kRelogon = 275,
    kPortsLabel = 317,
    kMinPortLabel = 318,
    kMaxPortLabel = 319,
    kHostLabel = 320,
    kPortLabel = 321,
  };

  explicit CKorvoFirewallDlg(CWnd* parent = nullptr);

  /** Ticks the re-logon box; call it before the dialog runs. */
  void SetRelogon(bool relogon) { relogon_ = relogon; }

  /** An option's place among the radio buttons, or the other way round: two of them are exchanged. */
  static int MapOption(int value);

 private:
  struct Proxy {
    std::string host;
    int port = 0;
  };

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;

  void CheckValues(CDataExchange& exchange) const;
  void ReadSettings();
  void StoreSettings() const;
  void ShowProxyFields(UINT button);
  void OnHelp();
  void OnToolTip(TOOLTIPTEXT& tip);

  bool relogon_ = false;
  int minPort_ = 0;
  int maxPort_ = 0;
  int radioIndex_ = -1;
  Proxy httpProxy_;
  Proxy csProxy_;
};

}  // namespace korvo
