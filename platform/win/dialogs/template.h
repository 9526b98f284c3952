#pragma once

#include "platform/win/wnd.h"

namespace korvo::win {

/** Rectangles and sizes are in dialog units, and always those of the left-to-right layout. */
struct ControlTemplate {
  std::unique_ptr<CWnd> (*make)() = nullptr;  // null for a custom control
  UINT id = 0;
  UINT style = 0;
  CRect rect;
  std::string text;
  std::string picture;
};

struct DialogTemplate {
  CSize size;
  UINT style = 0;
  UINT exStyle = 0;
  std::string title;
  std::vector<ControlTemplate> controls;
};

/** Throws CResourceException, naming the line that is wrong. */
DialogTemplate ParseDialogTemplate(std::string_view name, std::string_view text);
DialogTemplate LoadDialogTemplate(const std::string& name);

}  // namespace korvo::win
