/*
 * A framed child window that keeps a logo stretched over its whole client area by moving it at
 * each WM_SIZE.
 */
#include "chat/bitmap_pane.h"

#include "control/app/settings.h"

namespace korvo {

void CreateLogo(CStatic& logo, CWnd& parent) {
  logo.Create(WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE | SS_BITMAP, {}, &parent);
  logo.SetBitmap(CBitmap("tab_logo"));
}

CKorvoBitmapPane::CKorvoBitmapPane(CWnd* parent) {
  On(WM_SIZE, &CKorvoBitmapPane::OnSize);
  if (!Create(WS_CHILD | WS_DLGFRAME, {}, parent)) AfxThrowResourceException();
  // The pane's window must exist by now, since the logo is made as its child.
  CreateLogo(logo_, *this);
}

void CKorvoBitmapPane::PreCreateWindow(CREATESTRUCT& create) {
  if (Settings().GetInt("[User]noDefLayout") <= 0) create.dwExStyle |= WS_EX_CLIENTEDGE;
}

void CKorvoBitmapPane::OnSize() { logo_.MoveWindow(GetClientRect()); }

}  // namespace korvo
