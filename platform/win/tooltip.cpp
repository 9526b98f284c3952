/*
 * Drives the toolkit's application-wide tooltip from relayed mouse messages. RelayEvent shows the
 * text or hides it, and changes to the text or the active state hide it when nothing may be shown.
 * The tool is kept as a handle and looked up for each message, so it may be destroyed first.
 */
#include "platform/win/tooltip.h"

#include <QToolTip>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {

CToolTipCtrl::~CToolTipCtrl() { Hide(); }

bool CToolTipCtrl::Create(CWnd* tool) {
  tool_ = tool != nullptr ? tool->GetSafeHwnd() : kNoWindow;
  return tool_ != kNoWindow;
}

void CToolTipCtrl::UpdateTipText(std::string_view text) {
  text_ = text;
  if (text_.empty()) Hide();
}

void CToolTipCtrl::Activate(bool active) {
  active_ = active;
  if (!active_) Hide();
}

void CToolTipCtrl::RelayEvent(UINT message, CPoint point) {
  const CWnd* tool = CWnd::FromHandle(tool_);
  if (tool == nullptr || message != WM_MOUSEMOVE || !active_ || text_.empty()) return Hide();
  QToolTip::showText(win::ToQt(tool->ClientToScreen(point)), win::EscapeToolTip(win::ToQString(text_)),
                     win::WidgetOf(*tool));
  shown_ = true;
}

void CToolTipCtrl::Hide() {
  // Hides only what this object has shown, since the toolkit's tooltip may by now belong to
  // another widget.
  if (std::exchange(shown_, false)) QToolTip::hideText();
}

}  // namespace korvo
