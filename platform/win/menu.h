#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/messages.h"

namespace korvo {

class CWnd;

// The flags of an item.
inline constexpr UINT MF_STRING = 0;
inline constexpr UINT MF_GRAYED = 1 << 0;
inline constexpr UINT MF_DISABLED = 1 << 1;
inline constexpr UINT MF_POPUP = 1 << 2;  // the id is the handle of a submenu
inline constexpr UINT MF_SEPARATOR = 1 << 3;
inline constexpr UINT MF_OWNERDRAW = 1 << 4;
inline constexpr UINT MFT_RIGHTJUSTIFY = 1 << 5;
inline constexpr UINT MFT_RIGHTORDER = 1 << 6;  // submenus open to the left

// CMenu::TrackPopupMenu.
inline constexpr UINT TPM_RIGHTALIGN = 1 << 0;  // the menu ends at the point
inline constexpr UINT TPM_RETURNCMD = 1 << 1;   // the owner gets no WM_COMMAND
inline constexpr UINT TPM_NONOTIFY = 1 << 2;    // the same

/** Names a menu; never used twice. */
using HMENU = UINT;

struct MEASUREITEMSTRUCT {
  UINT itemID = 0;
  std::uintptr_t itemData = 0;
  int itemWidth = 0;
  int itemHeight = 0;
};

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  std::uintptr_t data = 0;
};

/** A popup menu, empty at first. Submenus are menus of their own, kept alive by the caller. */
class CMenu {
 public:
  CMenu();
  /** Closes the menu if it is open. */
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU GetSafeHmenu() const { return handle_; }
  /** Null when the menu is gone. */
  static CMenu* FromHandle(HMENU menu);

  /** An owner-drawn item needs its text too: the menu is made wide enough for it, and the keyboard
   *  and screen readers go by it. `data` comes back in MeasureItem and DrawItem. */
  void AppendMenu(UINT flags, UINT id = 0, std::string_view text = {}, std::uintptr_t data = 0);
  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  const MenuItem& GetMenuItem(int position) const { return items_.at(position); }
  void AddItemFlags(int position, UINT flags) { items_.at(position).flags |= flags; }
  /** The submenu that this item opens, or null. */
  CMenu* GetSubMenu(int position) const;

  /** Shows the menu at a point of the screen and delivers messages and timers until it closes: by
   *  the user, by WM_CANCELMODE to any window, or with the end of `owner`. Posts the chosen id to
   *  the owner as WM_COMMAND and returns it; returns 0 when nothing was chosen. */
  UINT TrackPopupMenu(UINT flags, CPoint point, CWnd* owner);

  /** For MF_OWNERDRAW items. An item may be drawn larger than it was measured. */
  virtual void MeasureItem(MEASUREITEMSTRUCT& item);
  virtual void DrawItem(const DRAWITEMSTRUCT& item);

 private:
  HMENU handle_;
  std::vector<MenuItem> items_;
};

/** The menu that is being tracked, or null. */
CMenu* GetTrackedMenu();

/** Closes that menu, with nothing chosen. */
void EndMenu();

}  // namespace korvo
