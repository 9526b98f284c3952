#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include "platform/mv3d/stage/frame.h"
#include "platform/mv3d/view/painter.h"

namespace korvo::mv3d {

/** Turns frames into images, off screen. The view is thereby an ordinary widget, and whatever goes wrong with
 * GL, the rest of its window is not touched. */
class Canvas {
 public:
  /** Null when there is no OpenGL. */
  static std::unique_ptr<Canvas> Create();
  ~Canvas();

  /** Whether smooth edges cost nothing to speak of, as they do on a graphics card. */
  bool accelerated() const { return accelerated_; }

  /** Starts the image of a copy of `frame`, and drops one that was not yet whole. False when GL fails. */
  bool Begin(const Frame& frame, QSize size, bool smoothEdges);
  /** Draws on until `until` has passed. Nothing while the image is not yet whole; then the image, or a null
   * one when GL fails. */
  std::optional<QImage> Continue(os::Ticks until);
  /** Drops an image that is not yet whole. */
  void Abandon();
  /** An image has begun, and is not yet whole. */
  bool busy() const { return busy_; }

 private:
  using Buffer = std::unique_ptr<QOpenGLFramebufferObject>;

  Canvas() = default;
  static bool Fit(Buffer& buffer, QSize size, int samples);
  QOpenGLFramebufferObject& Target() const { return *(smooth_ ? multisampled_ : plain_); }
  QImage Read();

  QOffscreenSurface surface_;
  QOpenGLContext context_;
  Buffer plain_, multisampled_;
  std::unique_ptr<Painter> painter_;
  bool accelerated_ = false;
  Frame frame_;  // of the image that is being drawn
  bool smooth_ = false;
  bool busy_ = false;
};

}  // namespace korvo::mv3d
