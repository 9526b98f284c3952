#pragma once

#include <cstddef>
#include <string_view>

#include "platform/win/geometry.h"
#include "platform/win/types.h"

namespace korvo {

class CDC;

// The layer's own messages, each with the handler that suits it. A handler may leave out trailing
// parameters, and may return void where the result does not matter.
inline constexpr UINT WM_CREATE = 1;       // (); a result of -1 refuses the creation
inline constexpr UINT WM_DESTROY = 2;      // ()
inline constexpr UINT WM_SIZE = 3;         // (UINT type, int cx, int cy); send with a CSize
inline constexpr UINT WM_SHOWWINDOW = 4;   // (bool shown)
inline constexpr UINT WM_CLOSE = 5;        // (); by default destroys, or cancels a dialog
inline constexpr UINT WM_SETFOCUS = 6;     // (CWnd* previous), which may be null
inline constexpr UINT WM_KILLFOCUS = 7;    // (CWnd* next), which may be null
inline constexpr UINT WM_CANCELMODE = 8;   // (); by default ends the capture and an open menu
inline constexpr UINT WM_PAINT = 9;        // (); draw through a CPaintDC
inline constexpr UINT WM_ERASEBKGND = 10;  // (CDC* dc); comes before every WM_PAINT
inline constexpr UINT WM_DRAWITEM = 11;    // (UINT id, const DRAWITEMSTRUCT&); by default DrawItem
inline constexpr UINT WM_TIMER = 12;       // (UINT id)
inline constexpr UINT WM_COMMAND = 13;     // MAKEWPARAM(id, code), the control's HWND or 0
inline constexpr UINT WM_NOTIFY = 14;      // id, NMHDR*; see CWnd::OnNotify
inline constexpr UINT WM_HSCROLL = 15;     // (int position, CWnd* slider), to a slider's parent
inline constexpr UINT WM_KEYDOWN = 16;     // (UINT virtualKey)
inline constexpr UINT WM_KEYUP = 17;       // (UINT virtualKey)
inline constexpr UINT WM_MOUSEMOVE = 18;   // (UINT flags, CPoint client), as are the buttons
inline constexpr UINT WM_LBUTTONDOWN = 19;
inline constexpr UINT WM_LBUTTONUP = 20;
inline constexpr UINT WM_LBUTTONDBLCLK = 21;  // by default taken as another WM_LBUTTONDOWN
inline constexpr UINT WM_RBUTTONDOWN = 22;
inline constexpr UINT WM_RBUTTONUP = 23;
inline constexpr UINT WM_MOUSEACTIVATE = 24;  // (); before a press, passed on to the parent by default
inline constexpr UINT WM_PARENTNOTIFY = 25;   // (UINT buttonMessage); to every ancestor of a press
inline constexpr UINT WM_CONTEXTMENU = 26;    // (HWND clicked, CPoint screen); passed on by default
inline constexpr UINT WM_CUT = 27;            // to an edit, as are the next two
inline constexpr UINT WM_COPY = 28;
inline constexpr UINT WM_PASTE = 29;
inline constexpr UINT WM_COPYDATA = 30;  // (HWND sender, const COPYDATASTRUCT&); only ever sent

/** The first number that is free for the program's own messages. */
inline constexpr UINT WM_USER = 0x400;

/** The number of the message with this name: the same for every caller, and different from every
 *  other message. Any thread. */
UINT RegisterWindowMessage(std::string_view name);

// The flags of a mouse message.
inline constexpr UINT MK_LBUTTON = 1 << 0;
inline constexpr UINT MK_RBUTTON = 1 << 1;
inline constexpr UINT MK_SHIFT = 1 << 2;
inline constexpr UINT MK_CONTROL = 1 << 3;

// The codes of WM_COMMAND. A menu item and a button both use BN_CLICKED.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT EN_CHANGE = 2;

// The codes of WM_NOTIFY that all controls share. A control numbers its own from 100.
inline constexpr UINT NM_CLICK = 1;
inline constexpr UINT NM_DBLCLK = 2;
inline constexpr UINT NM_RCLICK = 3;
inline constexpr UINT TTN_NEEDTEXT = 4;  // TOOLTIPTEXT, see tooltip.h

struct MSG {
  HWND hwnd = kNoWindow;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

/** The start of every notification; a control with more to tell derives a record from it. */
struct NMHDR {
  HWND hwndFrom = kNoWindow;
  UINT idFrom = 0;
  UINT code = 0;
};

struct COPYDATASTRUCT {
  std::uintptr_t dwData = 0;  // the kind of record
  std::size_t cbData = 0;
  const void* lpData = nullptr;
};

inline constexpr UINT ODS_SELECTED = 1 << 0;
inline constexpr UINT ODS_GRAYED = 1 << 1;

/** A request to draw one menu item, list row or tab. */
struct DRAWITEMSTRUCT {
  int itemID = 0;  // the row or tab index, or the command of a menu item
  UINT itemState = 0;
  HWND hwndItem = kNoWindow;
  CDC* dc = nullptr;
  CRect rcItem;
  std::uintptr_t itemData = 0;
};

}  // namespace korvo
