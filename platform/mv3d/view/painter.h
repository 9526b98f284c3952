#pragma once

#include <memory>

namespace korvo::mv3d {

struct Frame;

/** Has Coin draw frames into the current GL context, which must be the same one from construction to
 * destruction. Coin gets checked meshes and pixels, and never a text or a URL. */
class Painter {
 public:
  Painter();
  ~Painter();

  void Paint(const Frame& frame, int width, int height);

 private:
  class Pass;
  struct Tools;
  std::unique_ptr<Tools> tools_;
};

}  // namespace korvo::mv3d
