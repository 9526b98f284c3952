/*
 * Filters the toolkit's events for a peer's widgets and turns them into window messages. Mouse,
 * key and paint events are held on a stack while their message is sent; DeliverToWidget hands the
 * innermost one to its widget when called for the same window and message, and without that call
 * the widget does not get it. Focus and resize events reach the widget first and are reported
 * afterwards. Handlers may destroy the window, so code that runs after them works from handles or
 * looks the state up again.
 */
#include "platform/win/qt/event_translator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/keys.h"
#include "platform/win/qt/peer.h"
#include "platform/win/scoped_push.h"
#include "platform/win/tooltip.h"
#include "platform/win/window_state.h"

namespace korvo::win {
namespace {

/** An event that is held back while its message is being handled. */
struct HeldEvent {
  HWND window;
  UINT message;
  QWidget* receiver;
  QEvent* event;  // null once delivered
};

std::vector<HeldEvent>& HeldEvents() {
  static std::vector<HeldEvent> events;
  return events;
}

/** The frame in which each key went down. */
std::map<UINT, HWND> g_keyOwners;
// Kept as a handle, because the window may be gone when the next one gains the focus.
HWND g_lastFocus = kNoWindow;

// Makes the protected viewportEvent nameable. The member pointer still has the base class's type,
// so Deliver can apply it to any scroll area without a cast.
struct ScrollAreaAccess : QAbstractScrollArea {
  using QAbstractScrollArea::viewportEvent;
};

/** Hands the event to the widget, past our own filter. */
void Deliver(QWidget* receiver, QEvent* event) {
  // A scroll area handles its viewport's events itself, so it is asked first; the viewport gets
  // what the area leaves.
  auto* area = qobject_cast<QAbstractScrollArea*>(receiver->parentWidget());
  if (area != nullptr && area->viewport() == receiver && (area->*&ScrollAreaAccess::viewportEvent)(event))
    return;
  // A direct call to event() runs no event filters, so this one is not entered again. The cast is
  // needed because QWidget makes event() protected.
  static_cast<QObject*>(receiver)->event(event);
}

/** 0 for a button that has no messages. */
UINT MouseMessage(const QMouseEvent& event) {
  // Must come before the button tests, since a move has no button of its own. Further down, a
  // right double click becomes WM_RBUTTONDOWN, and a middle button gives 0.
  if (event.type() == QEvent::MouseMove) return WM_MOUSEMOVE;
  const bool released = event.type() == QEvent::MouseButtonRelease;
  if (event.button() == Qt::RightButton) return released ? WM_RBUTTONUP : WM_RBUTTONDOWN;
  if (event.button() != Qt::LeftButton) return 0;
  if (event.type() == QEvent::MouseButtonDblClick) return WM_LBUTTONDBLCLK;
  return released ? WM_LBUTTONUP : WM_LBUTTONDOWN;
}

UINT MouseFlags(const QMouseEvent& event) {
  // A released button is no longer among buttons(): a left press with Shift gives 1 | 4 = 5, its
  // release gives 4.
  return (event.buttons().testFlag(Qt::LeftButton) ? MK_LBUTTON : 0) |
         (event.buttons().testFlag(Qt::RightButton) ? MK_RBUTTON : 0) |
         (event.modifiers().testFlag(Qt::ShiftModifier) ? MK_SHIFT : 0) |
         (event.modifiers().testFlag(Qt::ControlModifier) ? MK_CONTROL : 0);
}

/** The window and its ancestors within its frame, innermost first. */
std::vector<HWND> LineageOf(HWND window) {
  // Holds handles instead of pointers, so that callers can send to each in turn while handlers
  // change the windows.
  std::vector<HWND> lineage;
  for (const WindowState* state = WindowState::Of(window); state != nullptr;
       state = WindowState::Of(state->parent)) {
    lineage.push_back(state->handle);
    if (state->IsTopLevel()) break;
  }
  return lineage;
}

void AnnouncePress(HWND window, UINT message) {
  for (const HWND ancestor : LineageOf(window)) {
    if (ancestor != window) SendMessage(ancestor, WM_PARENTNOTIFY, message);
  }
  SendMessage(window, WM_MOUSEACTIVATE);
}

// The innermost window is asked first, and the first to return true keeps the message from being
// sent.
bool PreTranslate(const MSG& msg) {
  for (const HWND handle : LineageOf(msg.hwnd)) {
    CWnd* window = CWnd::FromHandle(handle);
    if (window != nullptr && window->PreTranslateMessage(msg)) return true;
  }
  return false;
}

class EventTranslator : public QObject {
 public:
  explicit EventTranslator(Peer& peer) : peer_(peer) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    CWnd* window = peer_.window();
    if (window == nullptr) return false;
    auto& receiver = *static_cast<QWidget*>(object);
    WindowState& state = WindowState::Of(*window);
    const bool taken = Translate(state, receiver, *event);
    // A message stays with its window, where an event that nobody accepts would go on to the parent.
    if (taken && event->isInputEvent()) event->accept();
    return taken;
  }

 private:
  bool Translate(WindowState& state, QWidget& receiver, QEvent& event) {
    const bool isClient = &receiver == peer_.ClientWidget();
    switch (event.type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        // Presses on the peer's outer widget count only if it is also the client; inner widgets
        // always count.
        return (isClient || &receiver != peer_.widget()) &&
               OnMouse(state, receiver, static_cast<QMouseEvent&>(event));
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return OnKey(state, receiver, static_cast<QKeyEvent&>(event));
      case QEvent::FocusIn:
      case QEvent::FocusOut: return OnFocus(state, receiver, static_cast<QFocusEvent&>(event));
      case QEvent::InputMethod: NoteComposition(state, static_cast<QInputMethodEvent&>(event)); return false;
      case QEvent::Paint: return isClient && OnPaint(state, receiver, static_cast<QPaintEvent&>(event));
      case QEvent::Resize: return isClient && OnResize(state.handle, receiver, event);
      case QEvent::ToolTip: return OnToolTip(state, static_cast<QHelpEvent&>(event));
      case QEvent::Close:
        // The toolkit must not close the widget by itself; the posted WM_CLOSE decides later,
        // outside this event.
        event.ignore();
        state.self.PostMessage(WM_CLOSE);
        return true;
      default: return false;
    }
  }

  static bool OnMouse(const WindowState& state, QWidget& receiver, QMouseEvent& event) {
    const UINT message = MouseMessage(event);
    if (message == 0 || !receiver.isEnabled()) return false;
    const CWnd* capture = CWnd::GetCapture();
    const CWnd& target = capture != nullptr ? *capture : state.self;
    // Taken before the announcement, whose handlers may destroy the target; after it only the
    // handle is used.
    const HWND handle = target.GetSafeHwnd();
    // Goes through screen coordinates because the capture may be in another window: screen point
    // (105, 55) is (15, 15) in a client area that starts at (90, 40).
    const CPoint point = target.ScreenToClient(FromQt(receiver.mapToGlobal(event.position().toPoint())));
    // A double click takes effect as the press that its default handling makes of it.
    const UINT effective = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message;
    // Held under the receiver's own window, not the target. When another window has the capture,
    // DeliverToWidget finds no match for its messages and the widget gets nothing.
    const ScopedPush held(HeldEvents(), {state.handle, effective, &receiver, &event});
    if (capture == nullptr && event.isBeginEvent()) AnnouncePress(handle, effective);
    SendMessage(handle, message, MouseFlags(event), point);
    return true;
  }

  static bool OnKey(const WindowState& state, QWidget& receiver, QKeyEvent& event) {
    // Keys that a control's inner editor left unused are not the window's.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != &receiver) return false;
    const bool pressed = event.type() == QEvent::KeyPress;
    const MSG msg{state.handle, pressed ? WM_KEYDOWN : WM_KEYUP, VirtualKeyOf(event.key())};
    if (!IsOwnKey(state, static_cast<UINT>(msg.wParam), event)) return false;
    const ScopedPush held(HeldEvents(), {msg.hwnd, msg.message, &receiver, &event});
    if (!PreTranslate(msg)) SendMessage(msg.hwnd, msg.message, msg.wParam);
    return true;
  }

  // The release of an Enter that closed a dialog or a menu must not send what stands in the field below.
  static bool IsOwnKey(const WindowState& state, UINT key, const QKeyEvent& event) {
    const HWND frame = state.self.GetTopLevelParent()->GetSafeHwnd();
    if (event.type() == QEvent::KeyPress) {
      g_keyOwners[key] = frame;
      return true;
    }
    // Enter pressed in a dialog records that frame; if the release arrives in another frame, the
    // owners differ and no WM_KEYUP is sent. Auto-repeat is tested first so that it does not clear
    // the owner before the real release.
    return !event.isAutoRepeat() && (key == 0 || std::exchange(g_keyOwners[key], kNoWindow) == frame);
  }

  static void NoteComposition(WindowState& state, const QInputMethodEvent& event) {
    if (event.preeditString().isEmpty()) return;
    state.composedText = true;
    // An input method keeps the press of the Enter that ends a composition, but not its release.
    g_keyOwners[VK_RETURN] = state.self.GetTopLevelParent()->GetSafeHwnd();
  }

  static bool OnFocus(WindowState& state, QWidget& receiver, QFocusEvent& event) {
    // A popup that opens or closes is not reported as a change of focus.
    if (event.reason() == Qt::PopupFocusReason) return false;
    const HWND handle = state.handle;
    state.composedText = false;
    Deliver(&receiver, &event);
    if (event.gotFocus()) {
      // The exchange yields the previous window and records this one: when focus moves from A to
      // B, B is told of A.
      SendMessage(handle, WM_SETFOCUS, CWnd::FromHandle(std::exchange(g_lastFocus, handle)));
    } else {
      SendMessage(handle, WM_KILLFOCUS, CWnd::GetFocus());
    }
    return true;
  }

  static bool OnPaint(WindowState& state, QWidget& receiver, QPaintEvent& event) {
    // A window that handles neither message is left to the toolkit's own painting.
    if (!state.Handles(WM_ERASEBKGND) && !state.Handles(WM_PAINT)) return false;
    const HWND handle = state.handle;
    const ScopedPush held(HeldEvents(), {handle, WM_PAINT, &receiver, &event});
    state.paintedArea = FromQt(event.rect());
    if (state.Handles(WM_ERASEBKGND)) {
      // The block ends this dc before WM_PAINT, whose handler opens a CPaintDC of its own; a
      // widget takes one active painter at a time.
      CPaintDC dc(&state.self);
      SendMessage(handle, WM_ERASEBKGND, static_cast<CDC*>(&dc));
    }
    SendMessage(handle, WM_PAINT);
    // The state is gone if a handler destroyed the window, so it is touched only after this test.
    if (IsWindow(handle)) state.paintedArea.reset();
    return true;
  }

  static bool OnResize(HWND handle, QWidget& receiver, QEvent& event) {
    Deliver(&receiver, &event);
    // Looked up anew, since the delivery may have run handlers that destroyed the window.
    if (WindowState* state = WindowState::Of(handle)) state->ReportSize();
    return true;
  }

  bool OnToolTip(const WindowState& state, const QHelpEvent& event) {
    const WindowState* parent = WindowState::Of(state.parent);
    if (parent == nullptr || !parent->wantsToolTips) return false;
    TOOLTIPTEXT tip;
    peer_.SendNotify(TTN_NEEDTEXT, tip);
    // With no text filled in, the string is empty, which makes showText hide any tip on show.
    QToolTip::showText(event.globalPos(), EscapeToolTip(ToQString(tip.text)), peer_.widget());
    return true;
  }

  Peer& peer_;
};

}  // namespace

// The translator keeps a reference, so the peer must outlive it.
std::unique_ptr<QObject> MakeEventTranslator(Peer& peer) { return std::make_unique<EventTranslator>(peer); }

void DeliverToWidget(const MSG& msg) {
  std::vector<HeldEvent>& events = HeldEvents();
  // Nothing is held when the program sends such a message itself, so there is nothing to deliver.
  if (events.empty()) return;
  HeldEvent& held = events.back();
  if (held.window != msg.hwnd || held.message != msg.message || held.event == nullptr) return;
  // Cleared before the call, so a nested request cannot deliver the event twice. Both arguments
  // are read beforehand, so it does no harm if the delivery pushes more events and moves the
  // vector's storage.
  Deliver(held.receiver, std::exchange(held.event, nullptr));
}

}  // namespace korvo::win
