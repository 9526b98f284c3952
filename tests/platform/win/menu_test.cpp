/*
 * Opens popup menus over a shown frame window and checks what is chosen, drawn and reported, and
 * where the menu lies. TrackPopupMenu returns only when the menu has closed, so each test arranges
 * beforehand what will happen while it is open. Choices arrive in Owner::OnCommand, which collects
 * them, unless the caller asks for them as the return value.
 */
#include "platform/win/menu.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/win/frame_wnd.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

enum : UINT { kCopy = 501, kGreyed, kWave };
constexpr CSize kMeasured(220, 40);
constexpr CPoint kPoint(400, 100);

class DrawnMenu : public CMenu {
 public:
  void MeasureItem(MEASUREITEMSTRUCT& item) override {
    item.itemWidth = kMeasured.cx;
    item.itemHeight = kMeasured.cy;
  }

  void DrawItem(const DRAWITEMSTRUCT& item) override {
    // Keyed by item data, so repainting an item replaces its entry and the last state remains.
    drawn[item.itemData] = item;
    if ((item.itemState & ODS_SELECTED) != 0)
      item.dc->FillSolidRect(item.rcItem, GetSysColor(COLOR_HIGHLIGHT));
    // Item data doubles as the position in the menu. The separator takes position 2, which is why
    // Gestures has 3.
    item.dc->DrawText(GetMenuItem(static_cast<int>(item.itemData)).text, item.rcItem, DT_VCENTER);
  }

  std::map<std::uintptr_t, DRAWITEMSTRUCT> drawn;
};

class Owner : public CFrameWnd {
 public:
  Owner() {
    Create("Owner", {300, 200}, "");
    ShowWindow(SW_SHOW);
    On(WM_RBUTTONUP, &Owner::OnRightClick);
    On(WM_TIMER, &Owner::OnTimer);
  }

  CMenu* menu = nullptr;
  std::vector<WPARAM> commands;

 private:
  void OnRightClick(UINT, CPoint point) { menu->TrackPopupMenu(0, ClientToScreen(point), this); }
  void OnTimer() { BroadcastMessage(WM_CANCELMODE); }
  bool OnCommand(WPARAM command, LPARAM) override {
    commands.push_back(command);
    return true;
  }
};

class Menus : public testing::Test {
 protected:
  Menus() {
    gestures.AppendMenu(MF_STRING, kWave, "Wave & <b>smile</b>");
    menu.AppendMenu(MF_OWNERDRAW, kCopy, "Copy", 0);
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, kGreyed, "Paste", 1);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_OWNERDRAW | MF_POPUP, gestures.GetSafeHmenu(), "Gestures", 3);
    owner.menu = &menu;
  }

  // The owner keeps a pointer to this menu and is declared after it, so it is destroyed first.
  DrawnMenu menu;
  CMenu gestures;
  Owner owner;
};

TEST_F(Menus, TheChosenItemReachesTheOwnerAlsoFromASubmenu) {
  for (const UINT command : {kCopy, kGreyed, kWave}) {
    ChooseInNextMenu(command);
    RightClick(owner, {20, 20});
  }
  // The greyed item is tried in the second round but sends no command.
  EXPECT_THAT(owner.commands, ElementsAre(kCopy, kWave));
}

TEST_F(Menus, TheChoiceCanBeReturnedInstead) {
  OnNextMenu([](CMenu&) {
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, kPoint, &owner), kCopy);
  // Gives a command that was posted all the same the chance to arrive.
  Pump();
  EXPECT_THAT(owner.commands, IsEmpty());
}

TEST_F(Menus, TheOwnerMeasuresAndDrawsItsItems) {
  OnNextMenu([](CMenu&) {
    PressKey(VK_DOWN);
    SaveMenuScreenshot("menu");
  });
  menu.TrackPopupMenu(0, kPoint, &owner);
  ASSERT_EQ(menu.drawn.size(), 3U);
  EXPECT_EQ(menu.drawn[0].itemState, ODS_SELECTED);
  EXPECT_EQ(menu.drawn[1].itemState, ODS_GRAYED);
  EXPECT_EQ(menu.drawn[1].rcItem.Height(), kMeasured.cy);
  EXPECT_GE(menu.drawn[1].rcItem.Width(), kMeasured.cx);
}

TEST_F(Menus, ARightAlignedOneEndsAtThePoint) {
  const auto sideOfPoint = [&](UINT flags) {
    ChooseInNextMenu(kCopy);
    menu.TrackPopupMenu(flags, kPoint, &owner);
    // Half an item is 110 wide, so a cursor at 510 gives (510 - 400) / 110 = 1 and one at 290
    // gives -1. A distance under 110 would give 0.
    return (GetCursorPos().x - kPoint.x) / (kMeasured.cx / 2);
  };
  EXPECT_EQ(sideOfPoint(0), 1);
  EXPECT_EQ(sideOfPoint(TPM_RIGHTALIGN), -1);
  menu.AddItemFlags(0, MFT_RIGHTORDER);
  EXPECT_EQ(sideOfPoint(TPM_RIGHTALIGN), -1);
}

TEST_F(Menus, CloseWithoutAChoiceWhenCancelledFromOutside) {
  // The menu stays open until this timer makes the owner broadcast WM_CANCELMODE; a cancelled menu
  // returns 0.
  owner.SetTimer(1, 30000);
  EXPECT_EQ(menu.TrackPopupMenu(0, kPoint, &owner), 0U);
  owner.KillTimer(1);

  OnNextMenu([&](CMenu&) { AfxMessageBox("Lost the server"); });
  OnNextDialog([](CDialog&) {
    // By the time the message box is up, the menu must no longer be tracked.
    EXPECT_EQ(GetTrackedMenu(), nullptr);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(menu.TrackPopupMenu(0, kPoint, &owner), 0U);

  OnNextMenu([&](CMenu&) {
    // This case comes last, because the owner's window does not exist afterwards.
    owner.DestroyWindow();
    Pump();
  });
  EXPECT_EQ(menu.TrackPopupMenu(0, kPoint, &owner), 0U);
  EXPECT_THAT(owner.commands, IsEmpty());
}

}  // namespace
}  // namespace korvo
