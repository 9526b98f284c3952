#pragma once

#include "ui/lists/list_view.h"

namespace korvo {

/** The business cards' tab. Nothing feeds it, so it holds one placeholder row. */
class CKorvoUICardList : public CKorvoUIList {
 public:
  explicit CKorvoUICardList(CWnd* parent);
};

}  // namespace korvo
