#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/win/wnd.h"

// For the platform layer only: how a widget is put behind a CWnd.
//
//   class DialPeer : public win::Peer {
//    public:
//     DialPeer() : Peer(new QDial) {
//       QObject::connect(&dial(), &QDial::sliderMoved, widget(), [this] { SendCommand(kTurned); });
//     }
//     QDial& dial() const { return widgetAs<QDial>(); }
//   };
//   std::unique_ptr<win::Peer> CDial::CreatePeer(UINT) { return std::make_unique<DialPeer>(); }
//   void CDial::SetPos(int position) {
//     if (auto* peer = win::PeerOf<DialPeer>(*this)) peer->dial().setValue(position);
//   }

namespace korvo::win {

/** The widget behind one window. Its mouse, key, focus, paint and resize events become messages, and
 *  reach the widget as their default handling.
 *
 *  A peer and its widget outlive their window until no event is being delivered, so they may go on
 *  after a handler that destroyed it; they must then not use the CWnd, and window() is null. Never
 *  call exec() on anything: only RunMessageLoopUntil keeps messages and timers going. */
class Peer {
 public:
  /** Takes over a widget without a parent. A plain Peer will do for a widget that needs no more. */
  explicit Peer(QWidget* widget);
  virtual ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  QWidget* widget() const { return widget_; }
  template <class Widget>
  Widget& widgetAs() const {
    return *static_cast<Widget*>(widget());
  }

  /** Null before the window is complete and after it is destroyed. */
  CWnd* window() const { return CWnd::FromHandle(handle_); }

  /** The widget whose area is the client area: a scroll area's viewport, or else the widget itself. */
  virtual QWidget* ClientWidget() const;

  /** Shows the window text. This one makes it the title. */
  virtual void SetText(const QString& text);
  /** For a control whose text the user can change; otherwise the window remembers it. */
  virtual std::optional<QString> EditedText() const { return std::nullopt; }
  /** Called when the window is made and after every change of its styles. This one sets the layout
   *  direction; an override calls it. */
  virtual void ApplyStyle(UINT style, UINT exStyle);
  /** The default handling of a message such as WM_PASTE; nothing leaves it to the layer. */
  virtual std::optional<LRESULT> HandleMessage(const MSG&) { return std::nullopt; }
  /** The least size that shows all the content, given a width. A dialog grows to provide it. */
  virtual QSize NeededSize(int /*width*/) const { return {0, 0}; }
  /** Called when a child's text or font has changed. */
  virtual void OnChildContentChanged() {}
  /** Called as the window is destroyed: the moment to let go of whatever belongs to the CWnd. */
  virtual void OnDetach() {}

  /** Makes the mouse and key events of a widget inside this one count as the window's. */
  void Watch(QWidget* inner);

  /** Sends WM_COMMAND to the parent. */
  void SendCommand(UINT code) const;
  /** Fills in the header and offers the notification to the control itself, then to its parent. */
  LRESULT SendNotify(UINT code, NMHDR& notification) const;
  /** Fills in who asks, and has the parent or else CWnd::DrawItem draw the item with `painter`. */
  void SendDrawItem(QPainter& painter, DRAWITEMSTRUCT item) const;

 private:
  friend struct WindowState;

  void Attach(HWND handle);

  QPointer<QWidget> widget_;
  HWND handle_ = kNoWindow;
  std::unique_ptr<QObject> filter_;
};

/** Null without a window, and for a message window. */
Peer* FindPeer(const CWnd& window);

/** The peer that the window's own CreatePeer made, or null. */
template <class Kind>
Kind* PeerOf(const CWnd& window) {
  return static_cast<Kind*>(FindPeer(window));
}

/** The widget of that peer, or null. */
template <class Widget = QWidget>
Widget* WidgetOf(const CWnd& window) {
  const Peer* peer = FindPeer(window);
  return peer != nullptr ? &peer->widgetAs<Widget>() : nullptr;
}

/** Tells the parent that the control's NeededSize may have changed. Texts and fonts do so by themselves. */
void ReportContentChange(const CWnd& control);

/** The window that a widget is, or lies inside; or null. */
CWnd* WindowOf(const QWidget* widget);

}  // namespace korvo::win
