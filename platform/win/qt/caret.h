#pragma once

#include <QEvent>
#include <QTimer>

namespace korvo::win {

/** Lets the text caret blink only for a while after the user's last input, and then stand. Its repaints would
 * otherwise cost about as much as everything else that an idle program does. */
class CaretBlinker {
 public:
  CaretBlinker();

  /** To be shown every event of the program. */
  void Notice(const QEvent& event);

 private:
  int flashTime_;
  QTimer rest_;
};

}  // namespace korvo::win
