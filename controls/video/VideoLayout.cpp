/*
 * Works out pixel rectangles for the clip and its progress bar with functions that keep no state.
 * The fill builds on the track's rectangle, so the two share an origin and height.
 */
#include "controls/video/VideoLayout.h"

#include "controls/video/ClipviewIds.h"

#include <cmath>
#include <cstdlib>

namespace video {

QRect VideoDestination(int viewMode, const QRect& client, const QSize& native) {
  const int L = client.left(), T = client.top(), W = client.width(), H = client.height();
  const int w = std::abs(native.width()), h = std::abs(native.height());
  switch (viewMode) {
    case kActualSize:
      return QRect((W - w) / 2 + L, (H - h) / 2 + T, w, h);
    case kDoubleSize:
      return QRect((W - 2 * w) / 2 + L, (H - 2 * h) / 2 + T, 2 * w, 2 * h);
    default:
      break;
  }
  if (w == 0 || h == 0) return client;
  // Height has the larger room, so the width decides: a 200x100 clip in a 400x400 client becomes
  // 400x200, 100 down.
  if (static_cast<double>(H) / h >= static_cast<double>(W) / w) {
    const int fitted = h * W / w;
    return QRect(L, T + (H - fitted) / 2, W, fitted);
  }
  const int fitted = w * H / h;
  return QRect(L + (W - fitted) / 2, T, fitted, H);
}

int ProgressPercent(int counter) {
  if (counter <= 0) return 0;
  // A counter of 1000 gives 60; 100000 reaches 100 and wraps to 0, so the bar starts over.
  return static_cast<int>(std::floor(std::log10(static_cast<double>(counter)) * 20)) % 100;
}

QRect ProgressTrack(const QRect& bounds) {
  // QRect's right and bottom are the last pixels inside, hence the 1 added.
  const int R = bounds.right() + 1, B = bounds.bottom() + 1;
  const QPoint topLeft(bounds.left() + R / 10, bounds.top() + B / 10);
  const QPoint bottomRight(bounds.left() + 9 * R / 10, bounds.top() + 2 * B / 10);
  return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

QRect ProgressFill(const QRect& bounds, int percent) {
  const QRect track = ProgressTrack(bounds);
  const int R = bounds.right() + 1;
  // The track spans eight tenths of R: with R = 500 and 50 percent the fill is 200 of 400 pixels.
  return QRect(track.left(), track.top(), R * percent * 8 / 1000, track.height());
}

} // namespace video
