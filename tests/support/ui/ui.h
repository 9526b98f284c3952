#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/menu.h"

// Drives real windows as a user would. Linking korvo_ui_test_support brings a main() that opens the
// window system (off screen, unless QT_QPA_PLATFORM says otherwise) and gives each test a manual clock.
//
// Where a modal dialog or a menu would wait for the user, the next answer given to OnNextDialog or
// OnNextMenu runs; without one, the clock moves on from timer to timer. A dialog or menu that nothing
// ends within ten minutes of that clock fails the test and is cancelled.

namespace korvo::test {

/** Delivers everything that is due, without moving the clock. */
void Pump();

/** Moves the clock, stopping at every timer on the way to deliver it. */
void RunFor(std::chrono::milliseconds time);

/** Runs like RunFor until `done` holds. False when it does not within `limit` of the clock. */
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::minutes(1));

/** Delivers messages until `done` holds, without moving the clock: for the work of real threads and
 *  processes. False after 60 seconds of real time. */
bool PumpUntil(const std::function<bool()>& done);

/** Has `answer` run inside the next modal dialog, once that is shown. Answers are used in the order
 *  given, one for each dialog; one that is never used fails the test. */
void OnNextDialog(std::function<void(CDialog&)> answer);
/** The same, just clicking one button. */
void AnswerNextDialog(UINT buttonId);

/** The same for popup menus; the menu is dismissed afterwards unless the answer has chosen an item. */
void OnNextMenu(std::function<void(CMenu&)> answer);
/** The same, just choosing the item with this command. */
void ChooseInNextMenu(UINT commandId);
/** Clicks an item of the open menu or of its submenus. A greyed item leaves the menu open. */
void ChooseMenuItem(UINT commandId);
/** The menu's texts in order, with "-" for a separator. */
std::vector<std::string> MenuTexts(const CMenu& menu);

enum class Button { kLeft, kRight };

// `keys` is any of MK_SHIFT and MK_CONTROL. Points are in the window's client coordinates, and the
// event goes to whichever child lies there. Each call delivers the messages that it causes.
void Click(CWnd& window);
void Click(CWnd& window, CPoint point, UINT keys = 0);
void RightClick(CWnd& window, CPoint point);
void DoubleClick(CWnd& window, CPoint point);
void MouseDown(CWnd& window, CPoint point, Button button = Button::kLeft, UINT keys = 0);
void MouseMove(CWnd& window, CPoint point);
void MouseUp(CWnd& window, CPoint point, Button button = Button::kLeft, UINT keys = 0);

/** Activates the window's frame and gives the window the focus. */
void Focus(CWnd& window);
/** Presses and releases a key, wherever the focus is. */
void PressKey(UINT virtualKey, UINT keys = 0);
/** Types UTF-8 text key by key, wherever the focus is. */
void Type(std::string_view text);
/** Focuses a field and types over its content. */
void TypeInto(CWnd& field, std::string_view text);
/** Enters text through an input method, wherever the focus is. */
void Compose(std::string_view text);
/** Clicks the close box of a top-level window. */
void CloseWindow(CWnd& window);

/** The first window anywhere, oldest frame first, that `matches`; or null. */
CWnd* FindWindow(const std::function<bool(CWnd&)>& matches);
CWnd* FindWindowWithText(std::string_view text);
template <class Kind>
Kind* FindWindow() {
  return dynamic_cast<Kind*>(
      FindWindow([](CWnd& window) { return dynamic_cast<Kind*>(&window) != nullptr; }));
}
/** The first window of that kind in the tree of `root`, itself included; or null. */
template <class Kind>
Kind* FindWindowIn(CWnd& root) {
  return dynamic_cast<Kind*>(
      root.FindInTree([](CWnd& window) { return dynamic_cast<Kind*>(&window) != nullptr; }));
}

/** The text of the tooltip that is showing, or an empty one. */
std::string ShownToolTip();
/** Rests the pointer on a window until it would show a tooltip, and returns that. */
std::string ToolTipOf(CWnd& window);

std::string ClipboardText();
void SetClipboardText(std::string_view text);

/** The colour that the window shows at a point of its client area. */
COLORREF PixelAt(CWnd& window, CPoint point);

/** What is wrong with a dialog's layout: texts that do not fit, and visible controls that overlap or
 *  stick out. Empty when all is well. */
std::vector<std::string> LayoutFaults(CWnd& dialog);
/** Bands across a dialog, taller than two lines of text, with no visible control in them: the room that
 *  hidden controls still take. Empty when there are none. */
std::vector<std::string> EmptyBands(CWnd& dialog);

/** Saves a picture of the window, or of the open menu, as NAME.png in the folder that the variable
 *  KORVO_SCREENSHOTS names. Without that variable it is painted, but not saved. */
void SaveScreenshot(CWnd& window, std::string_view name);
void SaveMenuScreenshot(std::string_view name);

}  // namespace korvo::test
