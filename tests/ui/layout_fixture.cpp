#include "tests/ui/layout_fixture.h"

#include <algorithm>

namespace korvo::test {

using namespace std::chrono_literals;

LayoutTest::LayoutTest(server::Options options) : ClientTest(std::move(options)) {
  Settings().SetString("[World Params]listtabflag", "111111111");
  Settings().SetInt("[World Params]noveltrexhelp", 1);
  shell.MoveWindow(0, 0, 1200, 320);
}

LayoutTest::~LayoutTest() { TheApp().SetLayoutWnd(nullptr); }

void LayoutTest::CreateLayout() {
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

std::vector<std::string> Rows(const CListCtrl& list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column));
  return texts;
}

int RowOf(const CListCtrl& list, const std::string& label) {
  const std::vector<std::string> labels = Rows(list);
  const auto found = std::find(labels.begin(), labels.end(), label);
  return found != labels.end() ? static_cast<int>(found - labels.begin()) : -1;
}

CPoint RowPoint(const CListCtrl& list, const std::string& label) {
  EXPECT_THAT(Rows(list), testing::Contains(label));
  return list.GetSubItemRect(RowOf(list, label), 0).CenterPoint();
}

std::string RowPicture(const CListCtrl& list, const std::string& label) {
  return list.GetItemImageName(RowOf(list, label));
}

std::vector<std::string> MenuOfRow(CListCtrl& list, const std::string& label) {
  auto texts = std::make_shared<std::vector<std::string>>();
  OnNextMenu([texts](CMenu& menu) { *texts = MenuTexts(menu); });
  RightClick(list, RowPoint(list, label));
  return *texts;
}

void ChooseForRow(CListCtrl& list, const std::string& label, UINT command) {
  ChooseInNextMenu(command);
  RightClick(list, RowPoint(list, label));
  SessionClient::Settle();
}

}  // namespace korvo::test
