// Mouse and key events, fed in where those of the screen arrive, so that focus, grabs and modality apply.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/keys.h"
#include "platform/win/qt/peer.h"
#include "tests/support/ui/ui.h"
#include "tests/support/ui/user.h"

namespace korvo::test {
namespace {

// Far enough apart that two clicks are not taken for a double one.
constexpr int kPauseBetweenClicks = 5000;
// The toolkit ignores a click in a menu until the pointer has travelled in it.
constexpr int kMovesIntoMenu = 8;

// The buttons held now, sent along with each mouse event. It outlasts single calls, so a MouseMove
// between MouseDown and MouseUp is a drag.
Qt::MouseButtons g_buttons;
// Milliseconds of an invented clock that moves only with the mouse events. The toolkit tells
// double clicks by it, not by how fast the test runs.
int g_timestamp = 0;

/** A point on the screen, and the frame that gets events for it; an earlier event may close that. */
struct Spot {
  QPointer<QWindow> frame;
  QPoint screen;
};

Spot SpotIn(CWnd& window, CPoint point) {
  // Taken before Pump, because the pending messages may destroy the window, and IsWindow then
  // needs the old handle.
  const HWND handle = window.GetSafeHwnd();
  Pump();
  if (!IsWindow(handle) || !window.IsWindowVisible()) {
    ADD_FAILURE() << "The mouse cannot reach a window that is not shown";
    return {};
  }
  // Events go to the top-level frame with a screen position, and the toolkit finds the child under
  // it, as with a real mouse.
  return {win::WidgetOf(window)->window()->windowHandle(), win::ToQt(window.ClientToScreen(point))};
}

Qt::KeyboardModifiers ModifiersOf(UINT keys) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::ShiftModifier, (keys & MK_SHIFT) != 0);
  modifiers.setFlag(Qt::ControlModifier, (keys & MK_CONTROL) != 0);
  return modifiers;
}

Qt::MouseButton ToQt(Button button) { return button == Button::kLeft ? Qt::LeftButton : Qt::RightButton; }

void SendMouse(const Spot& spot, QEvent::Type type, Qt::MouseButton button, UINT keys = 0) {
  // Done before the check of the frame: when the press closes the window, its release must still
  // clear the button. Moves change no button.
  if (type != QEvent::MouseMove) g_buttons.setFlag(button, type == QEvent::MouseButtonPress);
  if (spot.frame.isNull()) return;
  qt_handleMouseEvent(spot.frame, spot.frame->mapFromGlobal(spot.screen), spot.screen, g_buttons, button,
                      type, ModifiersOf(keys), ++g_timestamp);
  Pump();
}

void Press(const Spot& spot, Qt::MouseButton button, UINT keys) {
  // The first click is pressed at 5001 and released at 5002, and the next is pressed at 10003, too
  // late for a double click.
  g_timestamp += kPauseBetweenClicks;
  SendMouse(spot, QEvent::MouseButtonPress, button, keys);
}

void ClickAt(const Spot& spot, Qt::MouseButton button, UINT keys = 0) {
  Press(spot, button, keys);
  SendMouse(spot, QEvent::MouseButtonRelease, button, keys);
}

void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    Pump();
    // Looked up anew for the release, since the press may have moved the focus or closed the
    // window. Only a press without focus fails the test.
    if (QWindow* frame = QApplication::focusWindow()) {
      qt_handleKeyEvent(frame, type, key, modifiers, text);
    } else if (type == QEvent::KeyPress) {
      ADD_FAILURE() << "No window has the focus";
    }
  }
  Pump();
}

int ToolkitKeyOf(UINT virtualKey) {
  for (const auto& [key, listed] : win::kVirtualKeys) {
    if (listed == virtualKey) return key;
  }
  // Letters and digits have the same codes in both systems, for example 65 for A, so they need no
  // table entry.
  return static_cast<int>(virtualKey);
}

/** The actions that lead to the command, outermost first; none when the menu lacks it. */
QList<QAction*> PathTo(const QMenu& menu, UINT commandId) {
  for (QAction* action : menu.actions()) {
    // An action without data would convert to 0 and so pass for command 0, hence the check for
    // valid data.
    if (action->data().isValid() && action->data().toUInt() == commandId) return {action};
    const QList<QAction*> rest =
        action->menu() != nullptr ? PathTo(*action->menu(), commandId) : QList<QAction*>();
    // An empty path means that this branch lacks the command, and the search goes on with the next
    // action.
    if (!rest.isEmpty()) return QList<QAction*>{action} + rest;
  }
  return {};
}

void ClickAction(QMenu& menu, QAction* action) {
  // The menu must be on screen: without a window handle the events go nowhere.
  Spot spot{menu.windowHandle(), menu.mapToGlobal(menu.actionGeometry(action).center())};
  for (int move = 0; move < kMovesIntoMenu; ++move) {
    // Each move needs a new position to count as travel. From a centre at x = 100, the click lands
    // at 108, still on the item if it is wide enough.
    spot.screen.rx() += 1;
    SendMouse(spot, QEvent::MouseMove, Qt::NoButton);
  }
  ClickAt(spot, Qt::LeftButton);
}

}  // namespace

void Click(CWnd& window) {
  CPoint point = window.GetClientRect().CenterPoint();
  // Beyond its text, a check box or radio button does not react.
  const auto* button = qobject_cast<QAbstractButton*>(win::WidgetOf(window));
  if (button != nullptr && button->isCheckable()) {
    // Aims at the middle of the indicator: 16 pixels wide, it is hit at x = 8, or at 92 in a
    // right-to-left button of width 100.
    const int inset = button->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
    point.x = button->isRightToLeft() ? button->width() - inset : inset;
  }
  Click(window, point);
}

void Click(CWnd& window, CPoint point, UINT keys) { ClickAt(SpotIn(window, point), Qt::LeftButton, keys); }

void RightClick(CWnd& window, CPoint point) { ClickAt(SpotIn(window, point), Qt::RightButton); }

void DoubleClick(CWnd& window, CPoint point) {
  // One spot serves both clicks, so the second goes to the same frame and is dropped if the first
  // closed it.
  const Spot spot = SpotIn(window, point);
  ClickAt(spot, Qt::LeftButton);
  // Sent without the pause that Press adds, so it comes one millisecond after the release and
  // makes a double click.
  SendMouse(spot, QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(spot, QEvent::MouseButtonRelease, Qt::LeftButton);
}

void MouseDown(CWnd& window, CPoint point, Button button, UINT keys) {
  Press(SpotIn(window, point), ToQt(button), keys);
}

void MouseMove(CWnd& window, CPoint point) {
  SendMouse(SpotIn(window, point), QEvent::MouseMove, Qt::NoButton);
}

void MouseUp(CWnd& window, CPoint point, Button button, UINT keys) {
  SendMouse(SpotIn(window, point), QEvent::MouseButtonRelease, ToQt(button), keys);
}

void ReleaseMouse() { g_buttons = Qt::NoButton; }

void ChooseMenuItem(UINT commandId) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "No menu is open";
  const QList<QAction*> path = PathTo(*menu, commandId);
  ASSERT_FALSE(path.isEmpty()) << "The menu has no command " << commandId;
  // The press that opened the menu may still be noted as held, because its release has not been
  // sent yet.
  ReleaseMouse();
  for (QAction* action : path) {
    // An earlier click may have closed the menu, and then the rest of the path cannot be reached.
    if (!menu->isVisible()) return;
    ClickAction(*menu, action);
    // Clicking an outer action opens its submenu, where the next action lies. The last one may
    // have none, but then the loop ends.
    menu = action->menu();
  }
}

void Focus(CWnd& window) {
  QWidget* widget = win::WidgetOf(window);
  ASSERT_TRUE(window.IsWindowVisible()) << "A window that is not shown cannot have the focus";
  widget->activateWindow();
  widget->setFocus();
  const QPointer<QWidget> frame = widget->window();
  // Activation takes effect only as events are handled. The frame may be destroyed meanwhile,
  // which also ends the wait.
  PumpUntil([&] { return frame.isNull() || QApplication::activeWindow() == frame; });
}

void PressKey(UINT virtualKey, UINT keys) {
  // The toolkit reports Shift+Tab as a key of its own, not as Tab with a modifier.
  const int key = virtualKey == VK_TAB && (keys & MK_SHIFT) != 0 ? Qt::Key_Backtab : ToolkitKeyOf(virtualKey);
  // The toolkit's codes for keys such as arrows lie far above the tilde, so they carry no text,
  // and neither does a key pressed with Control.
  const bool printable = key <= Qt::Key_AsciiTilde && (keys & MK_CONTROL) == 0;
  const QString text = printable ? QString(QChar(key)) : QString();
  // Letter codes are upper case, so A without Shift has to be lowered to type "a".
  SendKey(key, ModifiersOf(keys), (keys & MK_SHIFT) != 0 ? text : text.toLower());
}

void Type(std::string_view text) {
  // Goes by whole code points, so a character that takes two UTF-16 units is still one key press.
  for (const char32_t character : win::ToQString(text).toStdU32String()) {
    // The key code is upper case, while the text keeps the character as given. Capitals therefore
    // need no Shift.
    SendKey(static_cast<int>(QChar::toUpper(character)), Qt::NoModifier, QString::fromUcs4(&character, 1));
  }
}

void TypeInto(CWnd& field, std::string_view text) {
  Focus(field);
  PressKey('A', MK_CONTROL);
  // Typing replaces the selected content, but an empty text types nothing, so the selection is
  // deleted by hand.
  if (text.empty()) PressKey(VK_BACK);
  Type(text);
}

void Compose(std::string_view text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "No window has the focus";
  // Shows the text as an unfinished composition first and then commits it, the two stages of an
  // input method.
  QInputMethodEvent composing(win::ToQString(text), {});
  QApplication::sendEvent(focus, &composing);
  QInputMethodEvent finished;
  finished.setCommitString(win::ToQString(text));
  QApplication::sendEvent(focus, &finished);
  Pump();
}

void CloseWindow(CWnd& window) {
  ASSERT_TRUE(window.IsWindowVisible()) << "A window that is not shown has no close box";
  // Closes the top-level frame even when given a child. The window may be gone afterwards.
  win::WidgetOf(window)->window()->close();
  Pump();
}

}  // namespace korvo::test
