#pragma once

#include <memory>

#include "platform/os/clock.h"

namespace korvo::mv3d {

struct Frame;

/** Has Coin draw frames into the current GL context, which must be the same one from construction to
 * destruction. Coin gets checked meshes and pixels, and never a text or a URL.
 *
 *  A heavy world takes software GL a second or more, so a frame is drawn in turns that end at a given time,
 * and the rest of the program has the thread in between. */
class Painter {
 public:
  Painter();
  ~Painter();

  /** Clears the picture for `frame`, which must stay as it is until the picture is whole. */
  void Begin(const Frame& frame, int width, int height);
  /** Draws on until `until` has passed; true once the picture is whole. Each turn needs the context of the
   * first, drawing into the same buffer. */
  bool Continue(os::Ticks until);
  /** Forgets a picture that is not yet whole. */
  void Abandon();

 private:
  class Pass;
  struct Tools;
  std::unique_ptr<Tools> tools_;
  std::unique_ptr<Pass> pass_;
};

}  // namespace korvo::mv3d
