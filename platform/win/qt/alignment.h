#pragma once

#include <Qt>

namespace korvo::win {

/** Where the text of a control stands. It goes by the control's direction, never by the text's own. */
inline Qt::Alignment TextAlignment(bool centered, bool atRight) {
  if (centered) return Qt::AlignHCenter;
  return Qt::AlignAbsolute | (atRight ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace korvo::win
