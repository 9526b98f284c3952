/*
 * Maps toolkit key codes to virtual-key numbers, in that direction only: several toolkit keys
 * share one number, so the table cannot be read backwards without ambiguity.
 */
#pragma once

#include <Qt>
#include <utility>

#include "platform/win/input.h"

namespace korvo::win {

/** Letters and digits have the same number on both sides, and are not listed. */
inline constexpr std::pair<Qt::Key, UINT> kVirtualKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_F5, VK_F5},
};

// Letters and digits pass through unchanged; other keys are searched for in table order, so
// Qt::Key_Enter gives VK_RETURN just as Qt::Key_Return does.
constexpr UINT VirtualKeyOf(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<UINT>(key);
  for (const auto& [toolkitKey, virtualKey] : kVirtualKeys) {
    if (toolkitKey == key) return virtualKey;
  }
  // Zero marks a key with no counterpart here, such as Qt::Key_F6.
  return 0;
}

}  // namespace korvo::win
