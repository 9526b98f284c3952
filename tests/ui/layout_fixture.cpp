/*
 * Puts the real layout window into the test's shell and takes it through login to the end of the
 * loading strip. The destructor withdraws the window from the app before the member that holds it
 * is destroyed, so the app is not left with a dangling pointer.
 */
#include "tests/ui/layout_fixture.h"

namespace korvo::test {

using namespace std::chrono_literals;

LayoutTest::LayoutTest(server::Options options) : ClientTest(std::move(options)) {
  Settings().SetString("[World Params]listtabflag", "111111111");
  Settings().SetInt("[World Params]noveltrexhelp", 1);
  shell.MoveWindow(0, 0, 1200, 320);
}

LayoutTest::~LayoutTest() { TheApp().SetLayoutWnd(nullptr); }

void LayoutTest::CreateLayout() {
  // A second call replaces the layout, because emplace destroys the old window before it makes the
  // new one.
  TheApp().SetLayoutWnd(&layout.emplace(&shell));
  layout->ApplyFrameSizes();
  RunFor(1200ms);
}

bool LayoutTest::Start() {
  CreateLayout();
  return LogIn() && RunUntil([this] { return !layout->IsLoading(); });
}

CKorvoUIList& LayoutTest::ShowList(ListTabKind kind) {
  if (ListTabs().GetList(kind) == nullptr) throw std::logic_error("that list has no tab");
  Click(ListTabs(), ListTabs().GetItemRect(ListTabs().GetTabIndex(kind)).CenterPoint());
  EXPECT_TRUE(ListTabs().GetList(kind)->IsWindowVisible());
  return *ListTabs().GetList(kind);
}

void ChooseForRow(CListCtrl& list, const std::string& label, UINT command) {
  // Queued before the click, since the choice must be waiting when the menu opens.
  ChooseInNextMenu(command);
  RightClick(list, RowPoint(list, label));
  SessionClient::Settle();
}

}  // namespace korvo::test
