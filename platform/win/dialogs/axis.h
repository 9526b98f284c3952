#pragma once

#include <map>
#include <vector>

namespace korvo::win {

/** One direction of a dialog's layout: where each edge of the template lies, in pixels. Stretches only
 *  ever lengthen, so edges keep their order, and those that coincide stay together. */
class Axis {
 public:
  /** A control's extent in dialog units, and the pixels that it must have. */
  struct Span {
    int from;
    int to;
    int needed;
  };

  Axis(std::vector<Span> spans, int length, double pixelsPerUnit);

  /** For 0, the length, or an end of one of the spans. */
  int PixelOf(int edge) const;

 private:
  void Stretch(const Span& span);

  std::map<int, double> edges_;
};

}  // namespace korvo::win
