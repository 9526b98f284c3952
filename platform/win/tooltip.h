#pragma once

#include "platform/win/wnd.h"

namespace korvo {

/** The record of TTN_NEEDTEXT (see CWnd::EnableToolTips): the handler fills in the text for the
 *  child `idFrom`, or leaves it empty for no tooltip. */
struct TOOLTIPTEXT : NMHDR {
  std::string text;
};

/** A tooltip for the whole of one window, which follows the mouse messages relayed to it. */
class CToolTipCtrl {
 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl();
  CToolTipCtrl(const CToolTipCtrl&) = delete;
  CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

  /** False when `tool` has no window. */
  bool Create(CWnd* tool);
  void UpdateTipText(std::string_view text);
  const std::string& GetText() const { return text_; }
  /** An inactive tooltip is hidden and stays so. It starts active. */
  void Activate(bool active);
  /** WM_MOUSEMOVE shows the tooltip at once beside `point` of the tool; a button message hides it. */
  void RelayEvent(UINT message, CPoint point);

 private:
  void Hide();

  HWND tool_ = kNoWindow;
  std::string text_;
  bool active_ = true;
  bool shown_ = false;
};

}  // namespace korvo
