/*
 * Keeps the control's site and its active state, which decides whether `GetInPlaceFrame` gives a
 * frame. Verbs that show the control end in `OnActivateInPlace`, which creates the window on first
 * use.
 */
#include "control/ole_control.h"

namespace korvo {

void COleControl::SetClientSite(ControlSite* site) {
  site_ = site;
  inPlaceActive_ = false;
}

bool COleControl::OnActivateInPlace(bool uiActivate) {
  if (site_ == nullptr) return false;
  if (GetSafeHwnd() == kNoWindow &&
      !Create(WS_CHILD, site_->GetControlRect(), &site_->GetContainerWindow())) {
    return false;
  }
  if (!std::exchange(inPlaceActive_, true)) ShowWindow(SW_SHOW);
  if (uiActivate && !HasFocusWithin()) SetFocus();
  return true;
}

bool COleControl::OnDoVerb(int verb) {
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW: return OnOpen();
    case OLEIVERB_HIDE: OnHide(); return true;
    case OLEIVERB_PROPERTIES: OnProperties(); return true;
    default: return false;
  }
}

bool COleControl::OnOpen() { return OnActivateInPlace(false); }

void COleControl::OnHide() {
  inPlaceActive_ = false;
  ShowWindow(SW_HIDE);
}

bool COleControl::HasFocusWithin() {
  // Climbs from the focused window, so focus in a child counts too and activation does not pull it
  // away.
  for (const CWnd* window = GetFocus(); window != nullptr; window = window->GetParent()) {
    if (window == this) return true;
  }
  return false;
}

}  // namespace korvo
