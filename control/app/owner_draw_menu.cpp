/*
 * Measures and draws popup menu items with an icon, a label and a highlight of their own.
 * AppendItem keeps a record for each item and gives the system menu the record's number as item
 * data. MeasureItem and DrawItem get that number back and use it to find the record. Font and
 * reading direction are read once in the constructor, so every item of a menu is laid out alike.
 */
#include "control/app/owner_draw_menu.h"

#include <algorithm>

#include "control/app/fonts.h"
#include "control/app/settings.h"

namespace korvo {
namespace {

constexpr CSize kIconSize{16, 16};
constexpr int kWidthAllowance = 10;
// The system's grey is as dark as the highlight, and could not be read on it.
constexpr COLORREF kGreyOnHighlight = RGB(220, 223, 228);

constexpr std::pair<MenuIcon, std::string_view> kIconPictures[] = {
    {kMenuIconGreyCross, "menu_grey_cross"},   {kMenuIconBlackCross, "menu_black_cross"},
    {kMenuIconGreenArrow, "menu_green_arrow"}, {kMenuIconGreyArrow, "menu_grey_arrow"},
    {kMenuIconGreyTick, "menu_grey_tick"},     {kMenuIconRedTick, "menu_red_tick"},
    {kMenuIconGreenTick, "menu_green_tick"},   {kMenuIconEmptyBox, "menu_empty_box"},
};

/** Empty for no icon and for the blank one. */
CBitmap PictureOf(const COwnerDrawMenuItem& item, bool selected) {
  // The second picture needs both icons to be set. Most items have the blank one at rest, which is
  // not in the table and so yields an empty bitmap, and the green arrow while selected.
  const bool useSelected = selected && item.icon != kMenuIconNone && item.selectedIcon != kMenuIconNone;
  for (const auto& [icon, name] : kIconPictures) {
    if (icon == (useSelected ? item.selectedIcon : item.icon)) return CBitmap(name);
  }
  return {};
}

COLORREF TextColor(bool grey, bool highlighted) {
  if (!grey) return GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  return highlighted ? kGreyOnHighlight : GetSysColor(COLOR_GRAYTEXT);
}

}  // namespace

COwnerDrawMenu::COwnerDrawMenu(CWnd* owner)
    : owner_(owner),
      font_(FaceAndSizeFromSettings("[Fonts]listFont")),
      rightAligned_(Settings().GetInt("[World Params]rightaligned") != 0) {}

void COwnerDrawMenu::AppendItem(UINT flags, UINT id, std::string_view text, MenuIcon icon,
                                MenuIcon selectedIcon, bool emphasis, std::uintptr_t data) {
  // Greying overrides the icons that the caller passed.
  if (flags & MF_GRAYED) {
    flags |= MF_DISABLED;
    icon = kMenuIconBlank;
    selectedIcon = kMenuIconGreyArrow;
  }
  // Separators get a record too, which keeps record positions equal to menu positions for GetItem.
  // A deque does not move its elements when one is appended, so pointers from GetItem stay valid.
  records_.push_back({std::string(text), icon, selectedIcon, flags, id, emphasis, data});
  // The record is already stored, so the size is its number counted from 1: the first item gets 1.
  AppendMenu(flags, id, text, records_.size());
}

const COwnerDrawMenuItem* COwnerDrawMenu::GetItem(int index) const {
  return index >= 0 && index < std::ssize(records_) ? &records_[index] : nullptr;
}

// An item's data is the number of its record, counted from 1 so that 0 can mean none.
const COwnerDrawMenuItem& COwnerDrawMenu::ItemOf(std::uintptr_t itemData) const {
  // Static, because a reference to it is returned.
  static const COwnerDrawMenuItem kNoRecord;
  return itemData >= 1 && itemData <= records_.size() ? records_[itemData - 1] : kNoRecord;
}

void COwnerDrawMenu::MeasureItem(MEASUREITEMSTRUCT& request) {
  CClientDC dc(owner_);
  dc.SelectObject(CFont(font_));
  const auto length = static_cast<int>(ItemOf(request.itemData).text.size());
  // An estimate from the average character width: 4 bytes at an average of 7 pixels give 16 + 28 +
  // 10 = 54. The length is in bytes, so a character of several bytes counts more than once.
  request.itemWidth = kIconSize.cx + dc.GetTextMetrics().tmAveCharWidth * length + kWidthAllowance;
  // The font height is never negative here, as the size is clamped at 0. A height of 15 gives a
  // row of 16, and 20 gives 21.
  request.itemHeight = std::max(kIconSize.cy, font_.lfHeight + 1);
}

void COwnerDrawMenu::DrawItem(const DRAWITEMSTRUCT& request) {
  const COwnerDrawMenuItem& item = ItemOf(request.itemData);
  const CRect& rect = request.rcItem;
  const bool selected = (request.itemState & ODS_SELECTED) != 0;
  // A title looks highlighted without being selected, but its icon still follows the real
  // selection.
  const bool highlighted = selected || item.emphasis;

  DrawBackground(*request.dc, rect, highlighted);
  // A row may be taller than it was measured, and the icon must stay level with the text.
  const CPoint iconCorner(rightAligned_ ? rect.right - kIconSize.cx : rect.left,
                          rect.CenterPoint().y - kIconSize.cy / 2);
  // In a row from y = 20 to 44 the centre is 32, so the icon starts at 24.
  request.dc->DrawBitmap(PictureOf(item, selected), CRect(iconCorner, kIconSize));
  DrawLabel(request, item, highlighted);
}

void COwnerDrawMenu::DrawBackground(CDC& dc, const CRect& rect, bool highlighted) const {
  dc.FillSolidRect(rect, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (highlighted) dc.Draw3dRect(rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void COwnerDrawMenu::DrawLabel(const DRAWITEMSTRUCT& request, const COwnerDrawMenuItem& item,
                               bool highlighted) const {
  CRect area = request.rcItem;
  // Takes the icon's width off the side where DrawItem put the icon, so that the label does not
  // run over it.
  if (rightAligned_) {
    area.right -= kIconSize.cx;
  } else {
    area.left += kIconSize.cx;
  }
  LOGFONT font = font_;
  if (highlighted) font.lfWeight = FW_BOLD;
  // A title is grey and highlighted at once, so TextColor gives it kGreyOnHighlight.
  const bool grey = item.emphasis || (request.itemState & ODS_GRAYED) != 0;

  CDC& dc = *request.dc;
  const CFont oldFont = dc.SelectObject(CFont(font));
  const COLORREF oldColor = dc.SetTextColor(TextColor(grey, highlighted));
  dc.DrawText(item.text, area, DT_SINGLELINE | DT_VCENTER | (rightAligned_ ? DT_RIGHT : DT_LEFT));
  // The device context comes with the request, so its colour and font are put back after drawing.
  dc.SetTextColor(oldColor);
  dc.SelectObject(oldFont);
}

}  // namespace korvo
