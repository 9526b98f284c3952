#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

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

  /** Null when GL fails. */
  QImage Draw(const Frame& frame, QSize size, bool smoothEdges);

 private:
  using Buffer = std::unique_ptr<QOpenGLFramebufferObject>;

  Canvas() = default;
  static bool Fit(Buffer& buffer, QSize size, int samples);

  QOffscreenSurface surface_;
  QOpenGLContext context_;
  Buffer plain_, multisampled_;
  std::unique_ptr<Painter> painter_;
  bool accelerated_ = false;
};

}  // namespace korvo::mv3d
