// The focus, the mouse capture and the state of the keys.

#include <QApplication>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/event_loop.h"
#include "platform/win/qt/peer.h"
#include "platform/win/window_state.h"

namespace korvo {
namespace {

HWND g_capture = kNoWindow;

Qt::CursorShape ShapeOf(Cursor cursor) { return cursor == IDC_SIZENS ? Qt::SplitVCursor : Qt::SplitHCursor; }

}  // namespace

bool GetAsyncKeyState(UINT virtualKey) {
  switch (virtualKey) {
    case VK_LBUTTON: return QApplication::mouseButtons().testFlag(Qt::LeftButton);
    case VK_SHIFT: return QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    case VK_CONTROL: return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    case VK_MENU: return QApplication::keyboardModifiers().testFlag(Qt::AltModifier);
    default: return false;
  }
}

CPoint GetCursorPos() { return win::FromQt(win::LastPointerPosition()); }

void CWnd::SetFocus() {
  QWidget* widget = win::WidgetOf(*this);
  if (widget == nullptr || !widget->isEnabled()) return;
  // The focus may move between our own frames, but is never taken from another program or a modal dialog.
  const bool mayActivate =
      QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == nullptr;
  if (mayActivate && widget->isVisible() && QApplication::activeWindow() != widget->window())
    widget->activateWindow();
  widget->setFocus();
}

CWnd* CWnd::GetFocus() { return win::WindowOf(QApplication::focusWidget()); }

// The toolkit already keeps the pointer for us while a button is down, so only the receiver changes.
void CWnd::SetCapture() { g_capture = GetSafeHwnd(); }
void CWnd::ReleaseCapture() { g_capture = kNoWindow; }
CWnd* CWnd::GetCapture() { return FromHandle(g_capture); }

void CWnd::SetCursor(Cursor cursor) {
  if (const win::Peer* peer = win::FindPeer(*this)) peer->ClientWidget()->setCursor(ShapeOf(cursor));
}

bool CWnd::ImmGetOpenStatus() const { return state_->composedText; }

void CWnd::EnableToolTips(bool enable) { state_->wantsToolTips = enable; }

}  // namespace korvo
