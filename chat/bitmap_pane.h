#pragma once

#include "platform/win/controls.h"

namespace korvo {

/** Makes `logo` a visible child of `parent` that shows the logo in its middle. */
void CreateLogo(CStatic& logo, CWnd& parent);

/** The page of a chat tab or a list tab. It starts hidden and without a size, and shows the logo wherever no
 *  child covers it. Its owner places that child. */
class CKorvoBitmapPane : public CWnd {
 public:
  /** Throws `CResourceException` when `parent` has no window. */
  explicit CKorvoBitmapPane(CWnd* parent);

 protected:
  void PreCreateWindow(CREATESTRUCT& create) override;

 private:
  void OnSize();

  CStatic logo_;
};

}  // namespace korvo
