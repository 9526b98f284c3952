#pragma once

#include "platform/win/dialog.h"

namespace korvo {

/** The control's one property page. There is nothing to set on it. */
class CKorvoPropPage : public CDialog {
 public:
  CKorvoPropPage() : CDialog("property_page") {}
};

}  // namespace korvo
