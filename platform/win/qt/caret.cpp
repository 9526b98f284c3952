/*
 * Restores the blinking on a key press, mouse press or gained focus, and lets a timer stop it
 * again.
 */
#include "platform/win/qt/caret.h"

#include <QApplication>

namespace korvo::win {
namespace {

constexpr int kBlinkMilliseconds = 5000;

}  // namespace

CaretBlinker::CaretBlinker() : flashTime_(QApplication::cursorFlashTime()) {
  rest_.setSingleShot(true);
  rest_.callOnTimeout([] { QApplication::setCursorFlashTime(0); });
}

void CaretBlinker::Notice(const QEvent& event) {
  const QEvent::Type type = event.type();
  if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::FocusIn) return;
  QApplication::setCursorFlashTime(flashTime_);
  // Restarts the count: presses at 0 and 3 seconds stop the blinking at 8.
  rest_.start(kBlinkMilliseconds);
}

}  // namespace korvo::win
