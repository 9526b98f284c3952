#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/win/dialog.h"

// What the control's dialogs have in common when they open.

namespace korvo {

/** A control of a dialog, and the settings key of the interface text that it shows. */
struct ItemText {
  UINT id;
  std::string_view key;
};

inline constexpr ItemText kOkText = {IDOK, "[ButtonTitles]ok"};
inline constexpr ItemText kCancelText = {IDCANCEL, "[ButtonTitles]cancel"};

/** Gives a dialog its caption and labels in the interface language. */
void SetInterfaceTexts(CDialog& dialog, std::string_view titleKey, std::initializer_list<ItemText> items);

/** Ends a drag or a menu in progress, which would otherwise keep the mouse from a dialog. */
void CancelMouseCapture();

}  // namespace korvo
