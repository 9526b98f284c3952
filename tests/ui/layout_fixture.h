#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "tests/support/session/client_fixture.h"
#include "tests/support/ui/lists.h"
#include "ui/layout/layout_wnd.h"

namespace korvo::test {

/** The client with its real layout window and every list tab. Change the settings first, then `Start`. */
class LayoutTest : public ClientTest {
 protected:
  explicit LayoutTest(server::Options options = {});
  ~LayoutTest() override;

  /** Makes the layout and has its tabs set up, as the control does before it logs in. */
  void CreateLayout();
  /** That, the login, and the end of the loading strip. */
  [[nodiscard]] bool Start();

  static CKorvoListTabCtrl& ListTabs() { return *CKorvoListTabCtrl::GetInstance(); }
  static CKorvoChatTabCtrl& ChatTabs() { return *CKorvoChatTabCtrl::GetChatTabCtrl(); }
  /** Chooses a list's tab as the user does. */
  static CKorvoUIList& ShowList(ListTabKind kind);

  std::optional<CKorvoLayoutWnd> layout;
};

/** Right-clicks a row, chooses a command, and lets the network settle. */
void ChooseForRow(CListCtrl& list, const std::string& label, UINT command);

}  // namespace korvo::test
