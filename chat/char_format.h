#pragma once

#include <string>
#include <string_view>

#include "platform/win/rich_edit.h"

namespace korvo {

/** A character format that remembers its point size, so that a piece can be set small and the next one not.
 */
class CKorvoCharFormat : public CHARFORMAT {
 public:
  /** `style` is bit 0 bold, bit 1 italic. */
  void Set(std::string_view face, int points, COLORREF colour, int style, int charSet);
  void SetColor(COLORREF colour) { crTextColor = colour; }
  void SetEffects(int style) { dwEffects = static_cast<UINT>(style); }
  void SetSize(int points);
  int GetSize() const { return points_; }
  /** Raises the text by `offset` twips, at two thirds of the size when `small`. */
  void SetOffsetAndSize(int offset, bool small);
  void SetFaceName(std::string_view face);
  const std::string& GetFaceName() const { return szFaceName; }

 private:
  int points_ = 0;
};

}  // namespace korvo
