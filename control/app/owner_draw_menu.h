#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/win/drawing.h"
#include "platform/win/menu.h"

namespace korvo {

/** The pictures beside menu items. They come in pairs: one for the item at rest, one while it is selected. */
enum MenuIcon {
  kMenuIconNone = -1,
  kMenuIconGreyCross = 315,  ///< with the black cross: the item that cancels the menu
  kMenuIconBlackCross = 316,
  kMenuIconGreenArrow = 317,  ///< after the blank: most items
  kMenuIconBlank = 318,
  kMenuIconGreyTick = 319,  ///< with the red tick: a two-state item that is on
  kMenuIconRedTick = 320,
  kMenuIconGreenTick = 321,  ///< after the empty box: a two-state item that is off
  kMenuIconEmptyBox = 322,
  kMenuIconGreyArrow = 323,  ///< after the blank: every greyed item
};

struct COwnerDrawMenuItem {
  std::string text;
  MenuIcon icon = kMenuIconNone;
  MenuIcon selectedIcon = kMenuIconNone;  ///< none: the same as at rest
  UINT flags = 0;
  UINT id = 0;              ///< the command, or the handle of the submenu
  bool emphasis = false;    ///< a title: always drawn as selected, in grey
  std::uintptr_t data = 0;  ///< the caller's; for a submenu, its `COwnerDrawMenu`
};

/** A popup menu with an icon beside each text, in the face and size of the list font, and mirrored when the
 *  world reads from right to left. Build one for each popup and show it with `TrackPopup`; the settings are
 * read at construction. The owner and the submenus must live for as long as it is shown. */
class COwnerDrawMenu : public CMenu {
 public:
  explicit COwnerDrawMenu(CWnd* owner);

  /** `flags` holds MF_OWNERDRAW, perhaps with MF_POPUP or MF_GRAYED, or is MF_SEPARATOR alone. A greyed item
   * is also disabled, and has the icons of all greyed items. */
  void AppendItem(UINT flags, UINT id = 0, std::string_view text = {}, MenuIcon icon = kMenuIconBlank,
                  MenuIcon selectedIcon = kMenuIconGreenArrow, bool emphasis = false,
                  std::uintptr_t data = 0);

  /** The record of the item at this position; null when there is none. */
  const COwnerDrawMenuItem* GetItem(int index) const;

  void MeasureItem(MEASUREITEMSTRUCT& request) override;
  void DrawItem(const DRAWITEMSTRUCT& request) override;

 private:
  const COwnerDrawMenuItem& ItemOf(std::uintptr_t itemData) const;
  void DrawBackground(CDC& dc, const CRect& rect, bool highlighted) const;
  void DrawLabel(const DRAWITEMSTRUCT& request, const COwnerDrawMenuItem& item, bool highlighted) const;

  CWnd* owner_;
  std::deque<COwnerDrawMenuItem> records_;
  LOGFONT font_;
  bool rightAligned_;
};

}  // namespace korvo
