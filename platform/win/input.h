#pragma once

#include "platform/win/geometry.h"
#include "platform/win/types.h"

namespace korvo {

// Virtual keys. Letters and digits are their upper-case characters; keys not named here are 0.
inline constexpr UINT VK_LBUTTON = 1;
inline constexpr UINT VK_BACK = 8;
inline constexpr UINT VK_TAB = 9;
inline constexpr UINT VK_RETURN = 13;
inline constexpr UINT VK_SHIFT = 16;
inline constexpr UINT VK_CONTROL = 17;
inline constexpr UINT VK_MENU = 18;  // Alt
inline constexpr UINT VK_ESCAPE = 27;
inline constexpr UINT VK_SPACE = 32;
inline constexpr UINT VK_PRIOR = 33;
inline constexpr UINT VK_NEXT = 34;
inline constexpr UINT VK_END = 35;
inline constexpr UINT VK_HOME = 36;
inline constexpr UINT VK_LEFT = 37;
inline constexpr UINT VK_UP = 38;
inline constexpr UINT VK_RIGHT = 39;
inline constexpr UINT VK_DOWN = 40;
inline constexpr UINT VK_DELETE = 46;
inline constexpr UINT VK_F5 = 116;

/** Whether VK_SHIFT, VK_CONTROL, VK_MENU or VK_LBUTTON is held down, as of the last input event. */
bool GetAsyncKeyState(UINT virtualKey);

/** Where the mouse pointer was last seen, in screen coordinates. */
CPoint GetCursorPos();

enum Cursor { IDC_SIZENS, IDC_SIZEWE };

}  // namespace korvo
