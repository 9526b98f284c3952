#include "platform/win/dialogs/axis.h"

#include <algorithm>
#include <cmath>

namespace korvo::win {

Axis::Axis(std::vector<Span> spans, int length, double pixelsPerUnit) {
  for (const int edge : {0, length}) edges_[edge] = edge * pixelsPerUnit;
  for (const Span& span : spans) {
    for (const int edge : {span.from, span.to}) edges_[edge] = edge * pixelsPerUnit;
  }
  // Short ones first: what they gain may be all that the long ones around them need.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.to - a.from < b.to - b.from; });
  for (const Span& span : spans) Stretch(span);
}

int Axis::PixelOf(int edge) const { return static_cast<int>(std::lround(edges_.at(edge))); }

void Axis::Stretch(const Span& span) {
  // One pixel to spare, since both ends are rounded in the end.
  const double missing = span.needed + 1 - (edges_[span.to] - edges_[span.from]);
  if (missing <= 0 || span.needed == 0) return;
  for (auto edge = edges_.upper_bound(span.from); edge != edges_.end(); ++edge) {
    const double share =
        edge->first >= span.to ? 1 : static_cast<double>(edge->first - span.from) / (span.to - span.from);
    edge->second += missing * share;
  }
}

}  // namespace korvo::win
