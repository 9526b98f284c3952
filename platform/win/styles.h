#pragma once

#include "platform/win/types.h"

namespace korvo {

// The low 16 bits of a style belong to the kind of control; the high ones mean the same everywhere.
inline constexpr UINT WS_CHILD = 1U << 16;  // implied by a parent without WS_POPUP
inline constexpr UINT WS_POPUP = 1U << 17;  // a window of its own, kept above its parent's frame
inline constexpr UINT WS_VISIBLE = 1U << 18;
inline constexpr UINT WS_DISABLED = 1U << 19;
inline constexpr UINT WS_TABSTOP = 1U << 20;
inline constexpr UINT WS_GROUP = 1U << 21;  // starts a group of radio buttons
inline constexpr UINT WS_VSCROLL = 1U << 22;
inline constexpr UINT WS_CAPTION = 1U << 23;
inline constexpr UINT WS_SYSMENU = 1U << 24;     // a close box
inline constexpr UINT WS_THICKFRAME = 1U << 25;  // the user can resize it
inline constexpr UINT WS_DLGFRAME = 1U << 26;    // kept in the style; panes are drawn flat

inline constexpr UINT WS_EX_CLIENTEDGE = 1U << 0;  // kept in the style; panes are drawn flat
inline constexpr UINT WS_EX_TOOLWINDOW = 1U << 1;
inline constexpr UINT WS_EX_RIGHT = 1U << 2;
inline constexpr UINT WS_EX_RTLREADING = 1U << 3;  // mirrors the control, scroll bar included
inline constexpr UINT WS_EX_LEFTSCROLLBAR = 1U << 4;
inline constexpr UINT kRightToLeftStyles = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;

// Edits and rich edits.
inline constexpr UINT ES_CENTER = 1 << 0;
inline constexpr UINT ES_RIGHT = 1 << 1;
inline constexpr UINT ES_MULTILINE = 1 << 2;
inline constexpr UINT ES_READONLY = 1 << 3;
inline constexpr UINT ES_PASSWORD = 1 << 4;
inline constexpr UINT ES_AUTOHSCROLL = 1 << 5;

// Statics.
inline constexpr UINT SS_CENTER = 1 << 0;
inline constexpr UINT SS_RIGHT = 1 << 1;
inline constexpr UINT SS_WRAP = 1 << 2;  // several lines, broken between words
inline constexpr UINT SS_BITMAP = 1 << 3;
inline constexpr UINT SS_CENTERIMAGE = 1 << 4;
inline constexpr UINT SS_SUNKEN = 1 << 5;  // kept in the style; statics are drawn flat

// Buttons: one of these kinds.
inline constexpr UINT BS_PUSHBUTTON = 0;
inline constexpr UINT BS_DEFPUSHBUTTON = 1;
inline constexpr UINT BS_AUTOCHECKBOX = 2;
inline constexpr UINT BS_AUTORADIOBUTTON = 3;
inline constexpr UINT BS_GROUPBOX = 4;
inline constexpr UINT BS_OWNERDRAW = 5;
inline constexpr UINT BS_TYPEMASK = 7;

// Combo boxes.
inline constexpr UINT CBS_DROPDOWN = 1;  // the user can type as well as choose

// CWnd::ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 1;

// CWnd::SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 1 << 0;
inline constexpr UINT SWP_NOZORDER = 1 << 1;

}  // namespace korvo
