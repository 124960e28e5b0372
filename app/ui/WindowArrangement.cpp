/*
 * Computes window rectangles by plain integer arithmetic, one more than the number of pinned
 * windows.
 */
#include "app/ui/WindowArrangement.h"

namespace app {

std::vector<QRect> CascadeRects(QSize workArea, int pinned, const FrameMetrics& metrics) {
  std::vector<QRect> rects;
  QRect rect(0, 0, workArea.width() - workArea.width() / 10,
             workArea.height() - workArea.height() / 10);
  for (int n = 0; n <= pinned; ++n) {
    rects.push_back(rect);
    // With borders of 4 and a caption of 20, the corners are (0, 0), (20, 24), (40, 48).
    rect.translate(metrics.borderWidth + 16, metrics.borderHeight + metrics.captionHeight);
  }
  return rects;
}

std::vector<QRect> TileRects(QSize workArea, int pinned, bool horizontally) {
  std::vector<QRect> rects;
  // `pinned` must not be -1. Three columns in 1000 pixels get 333 each, leaving one over.
  const int share = (horizontally ? workArea.height() : workArea.width()) / (pinned + 1);
  for (int n = 0; n <= pinned; ++n)
    rects.push_back(horizontally ? QRect(0, n * share, workArea.width(), share)
                                 : QRect(n * share, 0, share, workArea.height()));
  return rects;
}

} // namespace app
