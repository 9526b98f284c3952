#pragma once

#include <string>

#include "platform/win/dialog.h"

namespace korvo {

/** Asks a first-time user for a nickname and interests, and stores them on "Go", which ends it with 0.
 *  Where the world fixes the nickname and the interests are known, it ends unseen with IDOK. */
class CKorvoEntryDlg : public CDialog {
 public:
  static constexpr UINT kNickname = 229;
  static constexpr UINT kInterests = 230;
  static constexpr UINT kGo = 232;
  static constexpr UINT kStartOffline = 233;
  /** How "Go" ends it. */
  static constexpr int kChosen = 0;

  explicit CKorvoEntryDlg(CWnd* parent = nullptr);

  /** True when the world fixes the nickname, so that the dialog cannot change it. */
  static bool IsNicknameFixed();

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnLButtonDown(UINT flags);
  void OnGo();

  std::string nickname_;
  std::string interests_;
  bool startOffline_ = false;
};

}  // namespace korvo
