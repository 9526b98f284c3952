#pragma once

#include <QWidget>
#include <set>

#include "platform/mv3d/stage/stage.h"

namespace korvo::mv3d {

class Canvas;
struct Text;

/** Shows a browser's frames, and feeds it keys and mouse. */
class ViewWidget final : public QWidget {
 public:
  explicit ViewWidget(ComPtr<Stage> stage);
  ~ViewWidget() override;

  /** Has the widget painted again if the browser has a new frame, and says whether it has. */
  bool ShowNewFrame();
  /** Software GL draws smooth edges only when the world has come to rest. */
  void Polish();
  /** A picture that takes more than one turn of the program's loop calls `handler` when it has begun, and
   * DrawOn then draws it on, turn by turn. */
  void SetDrawingHandler(std::function<void()> handler) { drawingHandler_ = std::move(handler); }
  /** Draws on for one turn. True once no picture is left half drawn, and it has been shown. */
  bool DrawOn();
  bool drawing() const;

 private:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  void Render();
  const Text* Excuse() const;
  void ShowPointerShape();
  void Move(Qt::KeyboardModifiers modifiers);

  ComPtr<Stage> stage_;
  std::unique_ptr<Canvas> canvas_;
  bool triedGl_ = false;
  QImage image_;
  const Text* shownExcuse_ = nullptr;
  std::uint64_t frameNumber_ = 0;
  bool stale_ = true;
  bool atRest_ = false;
  std::set<int> keys_;
  std::function<void()> drawingHandler_;
};

}  // namespace korvo::mv3d
