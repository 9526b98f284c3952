/*
 * Ties a toolkit widget to a window handle in both directions. Attach stores the handle in the
 * peer and as a property of the widget, where WindowOf finds it again, and installs the event
 * filter. The Send methods look up the window's state by that handle, and send nothing once it is
 * gone.
 */
#include "platform/win/qt/peer.h"

#include <QAbstractScrollArea>
#include <QVariant>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/event_translator.h"
#include "platform/win/window_state.h"

namespace korvo::win {
namespace {

constexpr char kHandleProperty[] = "korvoWindow";

}  // namespace

Peer::Peer(QWidget* widget) : widget_(widget), filter_(MakeEventTranslator(*this)) {}

Peer::~Peer() {
  // The filter goes first, so that events raised while the widget is torn down no longer pass
  // through it.
  filter_.reset();
  if (widget_.isNull()) return;
  // What the widget's connections call, the derived peer, is gone already.
  for (QObject* inner : widget_->findChildren<QObject*>()) inner->disconnect(widget_);
  widget_->disconnect(widget_);
  delete widget_.data();
}

void Peer::Attach(HWND handle) {
  handle_ = handle;
  widget_->setProperty(kHandleProperty, static_cast<qulonglong>(handle));
  widget_->installEventFilter(filter_.get());
  // Where ClientWidget() is the widget itself, this installs the same filter again; the toolkit
  // then only moves it to the front, so it still sees each event once.
  Watch(ClientWidget());
}

void Peer::Watch(QWidget* inner) {
  inner->setMouseTracking(true);
  inner->installEventFilter(filter_.get());
}

QWidget* Peer::ClientWidget() const {
  const auto* area = qobject_cast<QAbstractScrollArea*>(widget());
  return area != nullptr ? area->viewport() : widget();
}

void Peer::SetText(const QString& text) {
  // A single "[*]" would be taken for the place of a "modified" mark.
  widget_->setWindowTitle(QString(text).replace("[*]", "[*][*]"));
}

void Peer::ApplyStyle(UINT, UINT exStyle) {
  widget_->setLayoutDirection((exStyle & WS_EX_RTLREADING) != 0 ? Qt::RightToLeft : Qt::LeftToRight);
}

void Peer::SendCommand(UINT code) const {
  if (const WindowState* state = WindowState::Of(handle_)) {
    SendMessage(state->parent, WM_COMMAND, MAKEWPARAM(state->id, code), handle_);
  }
}

LRESULT Peer::SendNotify(UINT code, NMHDR& notification) const {
  WindowState* state = WindowState::Of(handle_);
  if (state == nullptr) return 0;
  notification.hwndFrom = handle_;
  notification.idFrom = state->id;
  notification.code = code;
  if (const auto result = state->Reflect(notification)) return *result;
  return SendMessage(state->parent, WM_NOTIFY, state->id, &notification);
}

void Peer::SendDrawItem(QPainter& painter, DRAWITEMSTRUCT item) const {
  const WindowState* state = WindowState::Of(handle_);
  if (state == nullptr) return;
  PainterDC dc(painter, item.rcItem);
  item.hwndItem = handle_;
  // The item points to a device context on this stack frame, so a handler must not keep the
  // pointer beyond the call.
  item.dc = &dc;
  SendMessage(state->IsTopLevel() ? handle_ : state->parent, WM_DRAWITEM, state->id, &item);
}

Peer* FindPeer(const CWnd& window) { return WindowState::Of(window).peer.get(); }

CWnd* WindowOf(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    // A viewport or other inner widget does not carry the property, so the walk climbs until an
    // ancestor does.
    const QVariant handle = widget->property(kHandleProperty);
    if (handle.isValid()) return CWnd::FromHandle(static_cast<HWND>(handle.toULongLong()));
  }
  return nullptr;
}

}  // namespace korvo::win
