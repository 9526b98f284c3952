// The text, style, place and visibility of a window.

#include <QApplication>
#include <QResizeEvent>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"
#include "platform/win/window_state.h"

namespace korvo {
namespace {

using win::FindPeer;
using win::FromQt;
using win::ToQt;
using win::WidgetOf;

QWidget* ClientWidgetOf(const CWnd& window) {
  const win::Peer* peer = FindPeer(window);
  return peer != nullptr ? peer->ClientWidget() : nullptr;
}

void SetFlag(UINT& flags, UINT flag, bool set) { flags = set ? flags | flag : flags & ~flag; }

// The toolkit puts off arranging a hidden widget, but callers ask for its client area at once.
void ArrangeNow(QWidget& widget) {
  // Sent directly and not posted, so the widget has handled it when this returns. The old size is
  // given as invalid, since no earlier arrangement can be relied on.
  QResizeEvent resize(widget.size(), QSize());
  QApplication::sendEvent(&widget, &resize);
}

}  // namespace

void win::WindowState::ReportSize() {
  const CSize size = self.GetClientRect().Size();
  // The new size is stored before the message goes out, so a handler that causes another report at
  // the same size does not receive WM_SIZE again.
  if (std::exchange(reportedSize, size) != size) self.SendMessage(WM_SIZE, 0, size);
}

void win::WindowState::ShowWidget() {
  QWidget& widget = *peer->widget();
  const bool toFront = IsTopLevel();
  // Recorded only when a top-level window goes from hidden to shown. Showing it again while
  // visible keeps the earlier window, to which HideWidget returns the activation.
  const CWnd* active = toFront && !widget.isVisible() ? WindowOf(QApplication::activeWindow()) : nullptr;
  if (active != nullptr) activeBefore = active->GetSafeHwnd();
  widget.show();
  if (toFront && widget.isVisible()) {
    widget.raise();
    widget.activateWindow();
  }
}

void win::WindowState::HideWidget() {
  QWidget& widget = *peer->widget();
  // Read before hide(), which itself changes the active window.
  const bool wasActive = QApplication::activeWindow() == &widget && widget.isVisible();
  const CWnd* before = CWnd::FromHandle(activeBefore);
  // The window that was active before takes over if it still exists and is visible, otherwise the
  // parent widget.
  QWidget* const heir =
      before != nullptr && before->IsWindowVisible() ? WidgetOf(*before) : widget.parentWidget();
  widget.hide();
  if (!wasActive) return;
  // A modal dialog goes first, because it blocks input to the other windows.
  QWidget* const next =
      QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : heir;
  if (next != nullptr && next->isVisible()) next->activateWindow();
}

void win::ReportContentChange(const CWnd& control) {
  const WindowState& state = WindowState::Of(control);
  const WindowState* owner = state.IsTopLevel() ? nullptr : WindowState::Of(state.parent);
  if (owner != nullptr && owner->peer != nullptr) owner->peer->OnChildContentChanged();
}

void CWnd::SetWindowText(std::string_view text) {
  if (GetSafeHwnd() == kNoWindow) return;
  // Kept even without a peer, so a message window has a text too. The original bytes stay here for
  // GetWindowText to compare and return.
  state_->text = text;
  if (state_->peer == nullptr) return;
  state_->peer->SetText(win::ToQString(text));
  win::ReportContentChange(*this);
}

std::string CWnd::GetWindowText() const {
  const std::optional<QString> edited = state_->peer != nullptr ? state_->peer->EditedText() : std::nullopt;
  // A text that the user left alone keeps its bytes, whatever their encoding.
  return edited && *edited != win::ToQString(state_->text) ? win::FromQString(*edited) : state_->text;
}

void CWnd::SetFont(const CFont& font) {
  if (QWidget* widget = WidgetOf(*this)) {
    widget->setFont(ToQt(font));
    win::ReportContentChange(*this);
  }
}

UINT CWnd::GetStyle() const { return state_->style; }
UINT CWnd::GetExStyle() const { return state_->exStyle; }

void CWnd::ModifyStyle(UINT remove, UINT add) {
  // Removal comes first, so a flag in both arguments ends up set: style 5 with remove 4 and add 6
  // gives 7.
  state_->style = (state_->style & ~remove) | add;
  if (state_->peer != nullptr) state_->peer->ApplyStyle(state_->style, state_->exStyle);
}

void CWnd::ShowWindow(int command) {
  if (state_->peer == nullptr) return;
  const HWND handle = GetSafeHwnd();
  const bool show = command != SW_HIDE;
  const bool changes = show != ((GetStyle() & WS_VISIBLE) != 0);
  // The flag changes before WM_SHOWWINDOW is sent, so the handler already sees the new state.
  SetFlag(state_->style, WS_VISIBLE, show);
  if (changes) SendMessage(WM_SHOWWINDOW, show);
  if (IsWindow(handle) && !show && !state_->IsTopLevel()) state_->DropFocus();
  if (!IsWindow(handle)) return;

  // Reads the style again in place of `show`, because the handler may have called ShowWindow
  // itself, and its choice then stands.
  if ((GetStyle() & WS_VISIBLE) != 0) {
    state_->ShowWidget();
  } else {
    state_->HideWidget();
  }
}

bool CWnd::IsWindowVisible() const {
  const QWidget* widget = WidgetOf(*this);
  // The toolkit's answer includes the ancestors, whereas WS_VISIBLE tells only what was asked for
  // this window.
  return widget != nullptr && widget->isVisible();
}

void CWnd::EnableWindow(bool enable) {
  SetFlag(state_->style, WS_DISABLED, !enable);
  if (QWidget* widget = WidgetOf(*this)) widget->setEnabled(enable);
}

bool CWnd::IsWindowEnabled() const { return GetSafeHwnd() != kNoWindow && (GetStyle() & WS_DISABLED) == 0; }

void CWnd::MoveWindow(const CRect& rect) {
  QWidget* widget = WidgetOf(*this);
  if (widget == nullptr) return;
  const HWND handle = GetSafeHwnd();
  // Negative sides become 0, so a width of -5 and a height of 20 give 0 by 20.
  const QSize size = ToQt(rect.Size()).expandedTo({0, 0});
  const bool resized = size != widget->size();
  // True for a popup without WS_THICKFRAME, which the user must not resize. The fixed size has to
  // be renewed before setGeometry, or the limits of the previous size would hold the widget at
  // that size.
  const bool fixed = (GetStyle() & (WS_POPUP | WS_THICKFRAME)) == WS_POPUP;
  const bool hasInnerClient = ClientWidgetOf(*this) != widget;
  if (fixed) widget->setFixedSize(size);
  widget->setGeometry({ToQt(rect.TopLeft()), size});
  // Needed only where the client area is a separate inner widget, whose size would otherwise be
  // out of date when ReportSize reads it.
  if (resized && hasInnerClient && (!widget->isVisible() || widget->isWindow())) ArrangeNow(*widget);
  // The toolkit events above can run handlers that end the window, so the handle is tested before
  // `state_` is used.
  if (IsWindow(handle)) state_->ReportSize();
}

void CWnd::MoveWindow(int x, int y, int width, int height) { MoveWindow(CRect({x, y}, {width, height})); }

void CWnd::SetWindowPos(int x, int y, int width, int height, UINT flags) {
  QWidget* widget = WidgetOf(*this);
  if (widget == nullptr) return;
  if ((flags & SWP_NOZORDER) == 0) widget->raise();
  // SWP_NOSIZE keeps the current size and ignores `width` and `height`; the position applies in
  // either case.
  MoveWindow(CRect({x, y}, (flags & SWP_NOSIZE) != 0 ? FromQt(widget->size()) : CSize(width, height)));
}

CRect CWnd::GetClientRect() const {
  const QWidget* client = ClientWidgetOf(*this);
  return client != nullptr ? CRect({}, FromQt(client->size().expandedTo({0, 0}))) : CRect();
}

CRect CWnd::GetWindowRect() const {
  const QWidget* widget = WidgetOf(*this);
  if (widget == nullptr) return {};
  // A top-level widget's geometry is already in screen coordinates, while a child's is relative to
  // its parent and has to be mapped.
  return widget->isWindow() ? FromQt(widget->geometry())
                            : FromQt(QRect(widget->mapToGlobal(QPoint()), widget->size()));
}

CPoint CWnd::ClientToScreen(CPoint point) const {
  const QWidget* client = ClientWidgetOf(*this);
  return client != nullptr ? FromQt(client->mapToGlobal(ToQt(point))) : point;
}

// Subtracts the client area's origin on the screen: with the origin at (100, 50), the point (130,
// 70) becomes (30, 20).
CPoint CWnd::ScreenToClient(CPoint point) const { return point - ClientToScreen({}); }

CRect CWnd::ScreenToClient(const CRect& rect) const { return {ScreenToClient(rect.TopLeft()), rect.Size()}; }

CWnd* CWnd::ChildWindowFromPoint(CPoint point) const {
  CWnd* topmost = nullptr;
  for (CWnd* child : GetChildren()) {
    // Tests the child's own flag, so children are found even while an ancestor is hidden.
    const bool shown = (child->GetStyle() & WS_VISIBLE) != 0;
    if (shown && child->GetWindowRect().PtInRect(ClientToScreen(point))) topmost = child;
  }
  return topmost;
}

void CWnd::Invalidate() {
  QWidget* client = ClientWidgetOf(*this);
  // An update requested during painting would schedule the next painting each time, and the window
  // would never come to rest.
  if (client != nullptr && !state_->paintedArea) client->update();
}

}  // namespace korvo
