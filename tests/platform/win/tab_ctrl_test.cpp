/*
 * Checks a tab control's notifications, current tab, owner drawing and layout. NotingTabs brings
 * its own frame, starts with two tabs, and records what clicks and mouse moves cause. The layout
 * test uses a plain CTabCtrl instead and compares the tab rectangles at several bar widths.
 */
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
    // Fills only the second tab, whose centre the drawing test reads back.
    if (item.itemID == 1) item.dc->FillSolidRect(item.rcItem, kInk);
  }

  std::vector<std::string> notes;
  bool refuses = false;
  int hovered = -1;

 private:
  // Called before the change, so GetCurSel still gives the tab being left. Returning true keeps
  // that tab current.
  bool OnChanging() {
    notes.push_back("leaving " + GetItemText(GetCurSel()));
    return refuses;
  }
  void OnChange() { notes.push_back("at " + GetItemText(GetCurSel())); }
  void OnMouseMove(UINT, CPoint point) { hovered = HitTest(point); }

  // As a member of the derived class it is destroyed before the CTabCtrl base, so the control
  // outlives its parent frame.
  CFrameWnd frame_;
};

TEST(TabControl, ReportsOnlyWhatTheUserDoesAndKeepsItsTabThroughInsertions) {
  NotingTabs tabs(0);
  Click(tabs, tabs.GetItemRect(1).CenterPoint());
  // The current tab moves from 1 to 2 along with its label. Like SetCurSel below, this adds no
  // note.
  tabs.InsertItem(0, "zero");
  EXPECT_EQ(tabs.GetCurSel(), 2);
  tabs.SetCurSel(0);
  tabs.refuses = true;
  // The refused click notes the leaving but no arrival, and "zero" stays current.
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
  // The page area begins right where the row of buttons ends.
  EXPECT_EQ(tabs.GetDisplayRect().top, tabs.GetItemRect(0).bottom);
}

TEST(TabControl, ShortensLabelsRatherThanLetATabLeaveTheBar) {
  CImageList images({30, 15});
  const int image = images.Add(CBitmap("tab_people"));
  CFrameWnd frame;
  frame.Create("", {1200, 200}, "");
  CTabCtrl tabs;
  tabs.Create(WS_VISIBLE, {0, 0, 1200, 150}, &frame);
  tabs.SetImageList(&images);
  frame.ShowWindow(SW_SHOW);
  const char* labels[] = {"3 / 4", "2", "20 Public Objects", "1", " ", "2", " ", "Options", " "};
  for (const char* label : labels) tabs.InsertItem(tabs.GetItemCount(), label, image);
  // The right edge of the last tab is the width that all the labels need. It has to be taken now,
  // while the bar is still 1200 wide.
  const int natural = tabs.GetItemRect(tabs.GetItemCount() - 1).right;
  const int longest = tabs.GetItemRect(2).Width();
  const int whole = tabs.GetItemRect(0).Width();

  // The natural width itself is included: a bar that fits exactly must not shorten anything.
  for (const int width : {natural + 50, natural, natural - 60, 360, 300}) {
    tabs.MoveWindow(0, 0, width, 150);
    int left = 0;
    for (int index = 0; index < tabs.GetItemCount(); ++index) {
      const CRect tab = tabs.GetItemRect(index);
      // Tabs must join without gaps or overlaps, so each starts at the right edge of the one
      // before.
      EXPECT_EQ(tab.left, left) << width << " " << index;
      EXPECT_LE(tab.right, width) << width << " " << index;
      EXPECT_EQ(tabs.HitTest(tab.CenterPoint()), index) << width << " " << index;
      left = tab.right;
    }
    // Only a bar that is too narrow shortens anything.
    EXPECT_EQ(tabs.GetItemRect(2).Width() == longest, width >= natural) << width;
  }
  // The longest label gives way first: a short one keeps its whole width.
  tabs.MoveWindow(0, 0, natural - 60, 150);
  EXPECT_GT(tabs.GetItemRect(2).Width(), tabs.GetItemRect(0).Width());
  EXPECT_LT(tabs.GetItemRect(0).Width(), whole);
  // A label that becomes short makes room for the others again.
  tabs.SetItemText(2, "20");
  EXPECT_EQ(tabs.GetItemRect(0).Width(), whole);
}

}  // namespace
}  // namespace korvo
