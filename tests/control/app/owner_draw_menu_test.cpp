/*
 * Exercises COwnerDrawMenu by asking it to measure an item, by painting one item into a child
 * window and probing its pixels, and by opening a popup with scripted choices. For the pixel
 * tests, ItemView turns WM_PAINT into a DrawItem request, and the test then reads colours back
 * from the window. The fixture's frame owns the menus and parents the views, so it is created and
 * shown before a test body runs. Settings for font size and reading direction are written before
 * the menu under test is built.
 */
#include "control/app/owner_draw_menu.h"

#include <gtest/gtest.h>

#include "platform/win/frame_wnd.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

// The row is 120 wide and the right-hand areas mirror the left-hand ones: x becomes 120 - x, so
// 1..15 turns into 105..119 and 16..50 into 70..104. The gap from 50 to 70 holds the centre pixel
// that serves as the background sample, so item texts must be short enough to leave x = 60 clear.
constexpr CRect kRow(0, 0, 120, 16);
constexpr CRect kLeftColumn(1, 1, 15, 15);
constexpr CRect kLeftText(16, 1, 50, 15);
constexpr CRect kRightText(70, 1, 104, 15);
constexpr CRect kRightColumn(105, 1, 119, 15);

/** Shows one item of a menu, in a state of the test's choosing. */
class ItemView : public CWnd {
 public:
  ItemView(CWnd& parent, COwnerDrawMenu& menu, int position, UINT state)
      : menu_(menu), data_(menu.GetMenuItem(position).data), state_(state) {
    // Registered before Create, so that the handler is in place for the first paint of the visible
    // window.
    On(WM_PAINT, &ItemView::OnPaint);
    Create(WS_CHILD | WS_VISIBLE, kRow, &parent);
  }

  COLORREF Background() { return test::PixelAt(*this, kRow.CenterPoint()); }

  /** Whether anything is drawn over the background there. */
  bool HasInk(const CRect& area) {
    const COLORREF background = Background();
    // Scans a single line of pixels at half height, y = 8 for the column areas, with the right
    // edge excluded. Ink that misses this line is not noticed.
    for (int x = area.left; x < area.right; ++x) {
      if (test::PixelAt(*this, {x, area.CenterPoint().y}) != background) return true;
    }
    return false;
  }

 private:
  void OnPaint() {
    CPaintDC dc(this);
    // The state comes from the test and not from the item's flags, which is why the greyed cases
    // pass both MF_GRAYED and ODS_GRAYED.
    menu_.DrawItem({.itemState = state_, .dc = &dc, .rcItem = kRow, .itemData = data_});
  }

  // Held by reference, so the menu has to outlive the view; the tests declare the menu first.
  COwnerDrawMenu& menu_;
  std::uintptr_t data_;
  UINT state_;
};

class OwnerDrawMenu : public test::AppTest {
 protected:
  OwnerDrawMenu() {
    owner.Create("Owner", {400, 300}, "");
    owner.ShowWindow(SW_SHOW);
  }

  CFrameWnd owner;
};

TEST_F(OwnerDrawMenu, MeasuresByTheListFontButNeverBelowTheIcon) {
  // At 6 and 11 points the height stays at the floor of 16; at 24 points the text needs more and
  // gives 33.
  for (const auto& [points, height] : {std::pair(6, 16), std::pair(11, 16), std::pair(24, 33)}) {
    Settings().SetInt("[Fonts]listFontSize", points);
    COwnerDrawMenu menu(&owner);
    menu.AppendItem(MF_OWNERDRAW, 1, "twelve bytes");
    MEASUREITEMSTRUCT size{.itemData = menu.GetMenuItem(0).data};
    menu.MeasureItem(size);

    CClientDC dc(&owner);
    // MeasureItem has already run, so its result cannot depend on this call. It brings the fonts
    // up to the size just set for the expected width, in which 12 is the length of "twelve bytes".
    TheApp().CreateAppFonts();
    dc.SelectObject(*TheApp().GetAppFont(kListFont));
    EXPECT_EQ(size.itemWidth, 16 + 12 * dc.GetTextMetrics().tmAveCharWidth + 10);
    EXPECT_EQ(size.itemHeight, height);
  }
}

TEST_F(OwnerDrawMenu, PutsIconAndTextOnTheSideWhereReadingBegins) {
  for (const bool mirrored : {false, true}) {
    Settings().SetInt("[World Params]rightaligned", mirrored ? 2 : 0);
    COwnerDrawMenu menu(&owner);
    menu.AppendItem(MF_OWNERDRAW, 1, "Mute", kMenuIconGreyTick, kMenuIconRedTick);
    ItemView view(owner, menu, 0, 0);
    EXPECT_EQ(view.HasInk(kLeftColumn), !mirrored);
    EXPECT_EQ(view.HasInk(kLeftText), !mirrored);
    EXPECT_EQ(view.HasInk(kRightText), mirrored);
    EXPECT_EQ(view.HasInk(kRightColumn), mirrored);
  }
}

TEST_F(OwnerDrawMenu, DrawsEachStateWithItsOwnIconAndBackground) {
  struct Case {
    const char* name;
    UINT flags;
    MenuIcon icon, selectedIcon;
    bool emphasis;
    UINT state;
    bool showsIcon;
    SysColor background;
  };
  // A missing selected icon falls back on the normal one, so the grey cross shows when selected. A
  // missing normal icon suppresses even the green arrow, whereas a blank one lets the arrow appear
  // on selection. Greyed items turn this round: no ink at rest despite two icons, but ink when
  // selected without having been given one.
  const Case cases[] = {
      {"at rest", 0, kMenuIconBlank, kMenuIconGreenArrow, false, 0, false, COLOR_MENU},
      {"selected", 0, kMenuIconBlank, kMenuIconGreenArrow, false, ODS_SELECTED, true, COLOR_HIGHLIGHT},
      {"one icon for both", 0, kMenuIconGreyCross, kMenuIconNone, false, ODS_SELECTED, true, COLOR_HIGHLIGHT},
      {"no icon", 0, kMenuIconNone, kMenuIconGreenArrow, false, ODS_SELECTED, false, COLOR_HIGHLIGHT},
      {"title", 0, kMenuIconNone, kMenuIconNone, true, 0, false, COLOR_HIGHLIGHT},
      {"greyed", MF_GRAYED, kMenuIconGreyTick, kMenuIconRedTick, false, ODS_GRAYED, false, COLOR_MENU},
      {"greyed, selected", MF_GRAYED, kMenuIconNone, kMenuIconNone, false, ODS_GRAYED | ODS_SELECTED, true,
       COLOR_HIGHLIGHT},
  };
  for (const Case& row : cases) {
    COwnerDrawMenu menu(&owner);
    menu.AppendItem(MF_OWNERDRAW | row.flags, 1, "Mute", row.icon, row.selectedIcon, row.emphasis);
    ItemView view(owner, menu, 0, row.state);
    EXPECT_EQ(view.HasInk(kLeftColumn), row.showsIcon) << row.name;
    EXPECT_EQ(view.Background(), GetSysColor(row.background)) << row.name;
  }
}

TEST_F(OwnerDrawMenu, AnOpenMenuAnswersWithItsCommandButNotForAGreyedItem) {
  // Ids start at 1 because TrackPopupMenu answers 0 under TPM_RETURNCMD when nothing is chosen.
  enum : UINT { kCancel = 1, kInvite, kBeamTo, kIgnore, kSpeak, kMute };
  for (const bool mirrored : {false, true}) {
    Settings().SetInt("[World Params]rightaligned", mirrored);
    COwnerDrawMenu voice(&owner);
    voice.AppendItem(MF_OWNERDRAW, kMute, "Mute");
    COwnerDrawMenu menu(&owner);
    menu.AppendItem(MF_OWNERDRAW, 0, "Ada Lovelace", kMenuIconNone, kMenuIconNone, /*emphasis=*/true);
    menu.AppendItem(MF_OWNERDRAW, kCancel, "Cancel Menu", kMenuIconGreyCross, kMenuIconBlackCross);
    menu.AppendItem(MF_SEPARATOR);
    menu.AppendItem(MF_OWNERDRAW, kInvite, "Always undock windows");
    menu.AppendItem(MF_OWNERDRAW | MF_GRAYED, kBeamTo, "Beam To");
    menu.AppendItem(MF_OWNERDRAW, kIgnore, "Ignore", kMenuIconEmptyBox, kMenuIconGreenTick);
    menu.AppendItem(MF_OWNERDRAW, kSpeak, "Speak", kMenuIconGreyTick, kMenuIconRedTick);
    menu.AppendItem(MF_OWNERDRAW | MF_POPUP, voice.GetSafeHmenu(), "Voice");
    // Position 4 is "Beam To", since the separator at 2 counts as an item. It was added with
    // MF_GRAYED alone and must read back as disabled too.
    EXPECT_TRUE(menu.GetItem(4)->flags & MF_DISABLED);
    for (int position = 0; mirrored && position < menu.GetMenuItemCount(); ++position) {
      menu.AddItemFlags(position, MFT_RIGHTJUSTIFY | MFT_RIGHTORDER);
    }

    // Set up before TrackPopupMenu, which does not return until the menu closes. Choosing the
    // greyed item must leave the menu open, or the second choice, inside the submenu, could not
    // become the answer.
    test::OnNextMenu([&](CMenu&) {
      test::SaveMenuScreenshot(mirrored ? "menu_right_to_left" : "menu_left_to_right");
      test::ChooseMenuItem(kBeamTo);
      test::ChooseMenuItem(kMute);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, {200, 50}, &owner), kMute);
  }
}

}  // namespace
}  // namespace korvo
