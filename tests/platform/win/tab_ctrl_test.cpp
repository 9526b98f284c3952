#include "platform/win/tab_ctrl.h"

#include <gmock/gmock.h>

#include "platform/win/frame_wnd.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;

constexpr COLORREF kInk = RGB(10, 200, 30);

class NotingTabs : public CTabCtrl {
 public:
  explicit NotingTabs(UINT style) {
    OnReflected(TCN_SELCHANGING, &NotingTabs::OnChanging);
    OnReflected(TCN_SELCHANGE, &NotingTabs::OnChange);
    On(WM_MOUSEMOVE, &NotingTabs::OnMouseMove);
    frame_.Create("", {400, 200}, "");
    Create(WS_VISIBLE | style, {0, 0, 400, 150}, &frame_);
    frame_.ShowWindow(SW_SHOW);
    InsertItem(0, "one");
    InsertItem(1, "two");
  }

  void DrawItem(const DRAWITEMSTRUCT& item) override {
    if (item.itemID == 1) item.dc->FillSolidRect(item.rcItem, kInk);
  }

  std::vector<std::string> notes;
  bool refuses = false;
  int hovered = -1;

 private:
  bool OnChanging() {
    notes.push_back("leaving " + GetItemText(GetCurSel()));
    return refuses;
  }
  void OnChange() { notes.push_back("at " + GetItemText(GetCurSel())); }
  void OnMouseMove(UINT, CPoint point) { hovered = HitTest(point); }

  CFrameWnd frame_;
};

TEST(TabControl, ReportsOnlyWhatTheUserDoesAndKeepsItsTabThroughInsertions) {
  NotingTabs tabs(0);
  Click(tabs, tabs.GetItemRect(1).CenterPoint());
  tabs.InsertItem(0, "zero");
  EXPECT_EQ(tabs.GetCurSel(), 2);
  tabs.SetCurSel(0);
  tabs.refuses = true;
  Click(tabs, tabs.GetItemRect(1).CenterPoint());
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_THAT(tabs.notes, testing::ElementsAre("leaving one", "at two", "leaving zero"));
}

TEST(TabControl, LetsItsOwnerDrawAndFollowTheMouse) {
  NotingTabs tabs(TCS_BUTTONS | TCS_OWNERDRAWFIXED);
  const CPoint second = tabs.GetItemRect(1).CenterPoint();
  EXPECT_EQ(PixelAt(tabs, second), kInk);
  MouseMove(tabs, second);
  EXPECT_EQ(tabs.hovered, 1);
  EXPECT_EQ(tabs.GetDisplayRect().top, tabs.GetItemRect(0).bottom);
}

}  // namespace
}  // namespace korvo
