#pragma once

#include "tests/ui/layout_fixture.h"

namespace korvo::test {

/** The client with the settings tab alone, which shows every entry. */
class SettingsTest : public LayoutTest {
 protected:
  SettingsTest() { Settings().SetString("[World Params]listtabflag", "100000100"); }

  /** Clicks an entry of the settings list, and has `answer` run in the dialog that opens. */
  static void Open(const std::string& entry, std::function<void(CDialog&)> answer) {
    CKorvoUIList& list = ShowList(kTabSettings);
    OnNextDialog(std::move(answer));
    Click(list, RowPoint(list, entry));
  }

  /** Does what is to be refused, and returns the reason that the message box gives. */
  static std::string Refusal(const std::function<void()>& act) {
    auto reason = std::make_shared<std::string>();
    OnNextDialog([reason](CDialog& box) {
      *reason = box.GetDlgItemText(kMessageBoxTextId);
      Click(box.Item(IDOK));
    });
    act();
    return *reason;
  }

  /** What the next start of the program would read. */
  static CKorvoSettings Restarted() { return CKorvoSettings(/*full=*/true); }
};

}  // namespace korvo::test
