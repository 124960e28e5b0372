#pragma once
// Where the video control draws its clip in each view mode, and its loading progress bar.

#include <QRect>
#include <QSize>

namespace video {

/// The clip's place in `client` for view mode 0 (fit, keeping the clip's proportions, centred
/// across the spare side), 1 (actual size, centred) or 2 (double size, centred); the clip's
/// native size is `native` (a size of 0 fits nothing: the whole client). Integer arithmetic,
/// halves rounded toward zero.
QRect VideoDestination(int viewMode, const QRect& client, const QSize& native);

/// The progress bar's fill in percent for the loading counter: floor(log10(counter) x 20)
/// modulo 100, 0 for a counter of 0 or below.
int ProgressPercent(int counter);

/// The gray bar's rectangle in `bounds`, and the black bar over it for `percent`.
QRect ProgressTrack(const QRect& bounds);
QRect ProgressFill(const QRect& bounds, int percent);

} // namespace video
