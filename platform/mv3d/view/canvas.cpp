#include "platform/mv3d/view/canvas.h"

#include <malloc.h>

#include <QGuiApplication>
#include <QOpenGLFunctions>

// NOLINTBEGIN(bugprone-reserved-identifier): the leak sanitizer's, and null without it.
extern "C" __attribute__((weak, visibility("default"))) void __lsan_disable();
extern "C" __attribute__((weak, visibility("default"))) void __lsan_enable();
// NOLINTEND(bugprone-reserved-identifier)

namespace korvo::mv3d {
namespace {

constexpr int kSamples = 4;
constexpr const char* kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast", "Software"};

/** Mesa's driver keeps a little memory, and is unloaded too early for a suppression to name it. */
struct DriverAtWork {
  DriverAtWork() {
    if (__lsan_disable) __lsan_disable();
  }
  ~DriverAtWork() {
    if (__lsan_enable) __lsan_enable();
  }
};

/** Software GL takes and frees several megabytes in each frame. If the heap gave them back to the system
 * every time, faulting them in again would cost more than the drawing. */
void KeepFreedMemoryAtHand() {
  constexpr int kKeptBytes = 32 << 20;
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
  mallopt(M_MMAP_THRESHOLD, kKeptBytes / 2);
}

}  // namespace

std::unique_ptr<Canvas> Canvas::Create() {
  // Without a screen nobody would see it.
  if (QGuiApplication::platformName() == "offscreen") return nullptr;
  std::unique_ptr<Canvas> canvas(new Canvas);
  const DriverAtWork driver;
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  canvas->context_.setFormat(format);
  if (!canvas->context_.create()) return nullptr;
  canvas->surface_.setFormat(canvas->context_.format());
  canvas->surface_.create();
  if (!canvas->context_.makeCurrent(&canvas->surface_) ||
      !QOpenGLFramebufferObject::hasOpenGLFramebufferObjects())
    return nullptr;

  const QByteArray renderer(
      reinterpret_cast<const char*>(canvas->context_.functions()->glGetString(GL_RENDERER)));
  canvas->accelerated_ = std::none_of(std::begin(kSoftwareRenderers), std::end(kSoftwareRenderers),
                                      [&](const char* name) { return renderer.contains(name); });
  KeepFreedMemoryAtHand();
  canvas->painter_ = std::make_unique<Painter>();
  return canvas;
}

Canvas::~Canvas() {
  if (painter_) context_.makeCurrent(&surface_);
}

bool Canvas::Fit(Buffer& buffer, QSize size, int samples) {
  if (!buffer || buffer->size() != size) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(samples);
    buffer = std::make_unique<QOpenGLFramebufferObject>(size, format);
  }
  return buffer->isValid();
}

bool Canvas::Begin(const Frame& frame, QSize size, bool smoothEdges) {
  const DriverAtWork driver;
  Abandon();
  if (size.isEmpty() || !context_.makeCurrent(&surface_) || !Fit(plain_, size, 0)) return false;
  smooth_ = smoothEdges && QOpenGLFramebufferObject::hasOpenGLFramebufferBlit() &&
            Fit(multisampled_, size, kSamples);
  // What drawing needs, which holds no node of the scene.
  frame_ = {.camera = frame.camera,
            .headlight = frame.headlight,
            .fog = frame.fog,
            .sky = frame.sky,
            .backdrop = frame.backdrop,
            .shapes = frame.shapes,
            .lights = frame.lights};
  Target().bind();
  painter_->Begin(frame_, size.width(), size.height());
  busy_ = true;
  return true;
}

std::optional<QImage> Canvas::Continue(os::Ticks until) {
  const DriverAtWork driver;
  if (!busy_) return std::nullopt;
  if (!context_.makeCurrent(&surface_)) {
    Abandon();
    return QImage();
  }
  Target().bind();
  if (!painter_->Continue(until)) return std::nullopt;
  Abandon();
  return Read();
}

void Canvas::Abandon() {
  busy_ = false;
  painter_->Abandon();
  frame_ = {};
}

QImage Canvas::Read() {
  if (smooth_) QOpenGLFramebufferObject::blitFramebuffer(plain_.get(), multisampled_.get());
  plain_->bind();
  const QSize size = plain_->size();
  QImage image(size, QImage::Format_RGBA8888);
  if (image.isNull()) return {};
  context_.functions()->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                     image.bits());
  image.mirror();
  image.convertTo(QImage::Format_RGB32);
  return image;
}

}  // namespace korvo::mv3d
