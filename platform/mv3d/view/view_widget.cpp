/*
 * Ties a stage to a Qt widget: frames go out to the screen, and keys and mouse go in. A new frame
 * only marks the picture stale; the next paint event then starts drawing it, and a picture that
 * needs more than one turn is carried on by DrawOn. Until there is a picture, a text says why.
 * Held keys are kept as a set, from which the whole motion is worked out again at each key event.
 */
#include "platform/mv3d/view/view_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <utility>

#include "platform/mv3d/view/canvas.h"
#include "platform/mv3d/view/texts.h"
#include "platform/mv3d/view/view_menu.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo::mv3d {
namespace {

constexpr float kRunning = 2.5f;
// Of drawing, before input, the network and the rest of the program have the thread again.
constexpr os::Ticks kTurnMilliseconds = 40;
constexpr int kTextMargin = 16;
constexpr QRgb kEmptyColor = 0x20242c, kTextColor = 0xd8dce4;

// A null member means that the key does nothing in that mode, with or without Alt.
struct KeyBinding {
  int key;
  float sign;
  float Motion::*plain;
  float Motion::*withAlt;
};
// The left and right arrows have two rows each, because their sign changes with Alt: Left is +1 on
// turnLeft, but -1 on right when it sidesteps.
constexpr KeyBinding kKeyBindings[] = {
    {Qt::Key_Up, 1, &Motion::forward, &Motion::up},
    {Qt::Key_Down, -1, &Motion::forward, &Motion::up},
    {Qt::Key_W, 1, &Motion::forward, &Motion::up},
    {Qt::Key_S, -1, &Motion::forward, &Motion::up},
    {Qt::Key_Left, 1, &Motion::turnLeft, nullptr},
    {Qt::Key_Right, -1, &Motion::turnLeft, nullptr},
    {Qt::Key_Left, -1, nullptr, &Motion::right},
    {Qt::Key_Right, 1, nullptr, &Motion::right},
    {Qt::Key_A, -1, &Motion::right, &Motion::right},
    {Qt::Key_D, 1, &Motion::right, &Motion::right},
    {Qt::Key_PageUp, 1, &Motion::lookUp, &Motion::lookUp},
    {Qt::Key_PageDown, -1, &Motion::lookUp, &Motion::lookUp},
};

bool IsBound(int key) {
  return std::any_of(std::begin(kKeyBindings), std::end(kKeyBindings),
                     [key](const KeyBinding& each) { return each.key == key; });
}

std::optional<Button> ButtonOf(const QMouseEvent& event) {
  if (event.button() == Qt::LeftButton) return Button::kLeft;
  if (event.button() == Qt::RightButton) return Button::kRight;
  return std::nullopt;
}

}  // namespace

ViewWidget::ViewWidget(ComPtr<Stage> stage) : stage_(std::move(stage)) {
  // Qt need not clear the background, since paintEvent covers the whole widget with either the
  // image or a filled rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Without this, Qt reports moves only while a button is down, and the pointer's shape would not
  // follow what lies under it.
  setMouseTracking(true);
}

ViewWidget::~ViewWidget() = default;

bool ViewWidget::ShowNewFrame() {
  if (frameNumber_ == stage_->frameNumber()) return false;
  frameNumber_ = stage_->frameNumber();
  stale_ = true;
  atRest_ = false;
  ShowPointerShape();
  // With no canvas, only a changed text is worth a repaint. The change from loading to showing is
  // such a one, and its paint is what leads Render to create the canvas.
  if (canvas_ || shownExcuse_ != Excuse()) update();
  return true;
}

void ViewWidget::Polish() {
  if (!canvas_ || canvas_->accelerated()) return;
  // Marks the same frame stale again, so that Render redraws it with atRest_ set. The next new
  // frame clears that flag.
  stale_ = atRest_ = true;
  update();
}

void ViewWidget::Render() {
  stale_ = false;
  if (stage_->state() != Stage::State::kShowing) {
    if (canvas_) canvas_->Abandon();
    image_ = {};
    return;
  }
  // Creation is tried once, at the first frame to be shown. If it fails, later calls return at the
  // next line and the text about OpenGL stays.
  if (!std::exchange(triedGl_, true)) canvas_ = Canvas::Create();
  if (!canvas_) return;
  // The picture is measured in device pixels: a widget 400 wide at a ratio of 1.5 gets 600.
  if (!canvas_->Begin(stage_->frame(), size() * devicePixelRatioF(), atRest_ || canvas_->accelerated())) {
    image_ = {};
  } else if (const std::optional<QImage> image = canvas_->Continue(os::NowTicks() + kTurnMilliseconds)) {
    image_ = *image;
  } else if (drawingHandler_) {
    // The turn ended before the picture was whole. image_ keeps the last whole one, and the
    // handler learns that DrawOn is needed.
    drawingHandler_();
  }
}

bool ViewWidget::drawing() const { return canvas_ && canvas_->busy(); }

bool ViewWidget::DrawOn() {
  if (!drawing()) return true;
  const std::optional<QImage> image = canvas_->Continue(os::NowTicks() + kTurnMilliseconds);
  if (!image) return false;
  image_ = *image;
  // The repaint shows the finished picture, and also starts the next one if a new frame has made
  // it stale meanwhile.
  update();
  return true;
}

/** Why there is no picture. */
const Text* ViewWidget::Excuse() const {
  switch (stage_->state()) {
    case Stage::State::kLoading: return &kLoadingText;
    case Stage::State::kFailed: return &kFailedText;
    // The first picture of a heavy world takes a while.
    case Stage::State::kShowing: return drawing() ? &kLoadingText : &kNoGlText;
    default: return nullptr;
  }
}

void ViewWidget::paintEvent(QPaintEvent*) {
  // A picture that is half drawn is finished first, and shows the last whole one meanwhile.
  if (stale_ && !drawing()) Render();
  QPainter painter(this);
  // Remembered so that ShowNewFrame can tell whether the text on the screen is out of date.
  shownExcuse_ = image_.isNull() ? Excuse() : nullptr;
  if (!image_.isNull()) return painter.drawImage(rect(), image_);
  painter.fillRect(rect(), QColor(kEmptyColor));
  if (!shownExcuse_) return;
  painter.setPen(QColor(kTextColor));
  painter.drawText(rect().adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignCenter | Qt::TextWordWrap,
                   win::ToQString(Translate(*shownExcuse_, stage_->localDirectory())));
}

void ViewWidget::resizeEvent(QResizeEvent*) { stage_->SetViewSize(width(), height()); }

void ViewWidget::ShowPointerShape() {
  const Qt::CursorShape shape = stage_->pointerIsOverSomething() ? Qt::PointingHandCursor : Qt::ArrowCursor;
  if (cursor().shape() != shape) setCursor(shape);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
  stage_->MovePointer(event->pos().x(), event->pos().y());
  ShowPointerShape();
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // The stage gets the position first, so that the press counts where the pointer is now.
  mouseMoveEvent(event);
  if (const std::optional<Button> button = ButtonOf(*event)) stage_->PressButton(*button);
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<Button> button = ButtonOf(*event);
  // The menu opens only when the stage answers true to the release.
  if (!button || !stage_->ReleaseButton(*button)) return;
  if (CWnd* window = win::WindowOf(this))
    RunViewMenu(*stage_, *window, win::FromQt(event->globalPosition().toPoint()));
}

void ViewWidget::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 and gives 1; a finer wheel that reports 60 gives 0.5.
  stage_->Nudge(static_cast<float>(event->angleDelta().y()) / int{QWheelEvent::DefaultDeltasPerStep});
}

void ViewWidget::leaveEvent(QEvent*) { stage_->RemovePointer(); }

void ViewWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home) return stage_->ReturnToViewpoint();
  const bool moves = IsBound(event->key()) && !event->modifiers().testFlag(Qt::ControlModifier);
  if (moves) keys_.insert(event->key());
  Move(event->modifiers());
  // A key that is not accepted goes on to the parent widget, which leaves Ctrl combinations to the
  // rest of the program.
  event->setAccepted(moves);
}

void ViewWidget::keyReleaseEvent(QKeyEvent* event) {
  // A held key can send repeated releases. Taking those as real would make the motion stutter.
  if (!event->isAutoRepeat()) keys_.erase(event->key());
  Move(event->modifiers());
}

// The releases will go to another window.
void ViewWidget::focusOutEvent(QFocusEvent*) {
  keys_.clear();
  Move({});
}

void ViewWidget::Move(Qt::KeyboardModifiers modifiers) {
  Motion motion;
  for (const KeyBinding& binding : kKeyBindings) {
    float Motion::*const part = modifiers.testFlag(Qt::AltModifier) ? binding.withAlt : binding.plain;
    // The later row wins when opposite keys are held: Up and Down together give -1.
    if (part && keys_.contains(binding.key)) motion.*part = binding.sign;
  }
  if (modifiers.testFlag(Qt::ShiftModifier)) {
    // Shift speeds up moving but not turning or looking. Left with Alt and Shift sets right to -1,
    // then to -2.5.
    for (float* part : {&motion.forward, &motion.right, &motion.up}) *part *= kRunning;
  }
  stage_->SetMotion(motion);
}

}  // namespace korvo::mv3d
