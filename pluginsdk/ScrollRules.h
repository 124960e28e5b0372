#pragma once
// The scroll rules that the page frame and other scrolling frames share: where a scroll code
// moves a bar, how far a wheel turn scrolls, and which scroll code a Qt slider action is.
// [UI thread]

class QScrollBar;

namespace pluginsdk {

/// Where `code` (SB_LINEUP .. SB_BOTTOM) moves `bar`: lines 1, pages the bar's page (1 for 0),
/// the thumb codes to `thumbPosition`, top 0, bottom the largest position; any other code
/// leaves the position; clamped to the bar's range. The bar itself is not changed.
int ScrollPositionByCode(const QScrollBar& bar, int code, int thumbPosition);

/// What a wheel turn of `delta` (120 per notch, positive away from the user) scrolls a bar of
/// page `page` by: minus delta x `lines` / 120, at most one page either way; with `lines` -1
/// one page against the delta's sign (a delta of 0 or below scrolls down).
int WheelScrollAmount(int page, int delta, int lines);

/// The scroll code of a QAbstractSlider::SliderAction, or -1 for an action without one.
int ScrollCodeOfAction(int action);

} // namespace pluginsdk
