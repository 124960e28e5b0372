/*
 * Turns scroll codes, wheel turns and Qt slider actions into numbers, without changing a bar or
 * keeping state. A slider action becomes a code through ScrollCodeOfAction, and
 * ScrollPositionByCode turns that code into a position the caller applies.
 */
#include "pluginsdk/ScrollRules.h"

#include "pluginsdk/CBasePropPage.h"

#include <QScrollBar>

#include <algorithm>

namespace pluginsdk {

namespace {

constexpr int kWheelDelta = 120;

} // namespace

int ScrollPositionByCode(const QScrollBar& bar, int code, int thumbPosition) {
  const int page = std::max(1, bar.pageStep());
  int position = bar.value();
  switch (code) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumbPosition; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = bar.maximum(); break;
    default: break;
  }
  return std::clamp(position, bar.minimum(), bar.maximum());
}

int WheelScrollAmount(int page, int delta, int lines) {
  if (lines == -1) return delta <= 0 ? page : -page;
  // Integer division drops fractions: delta -120 with 3 lines gives 3, delta 30 with 3 lines gives
  // 0. The clamp needs a `page` of 0 or more.
  const int amount = -delta * lines / kWheelDelta;
  return std::clamp(amount, -page, page);
}

int ScrollCodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    // PageFrame leaves the bar's own slider position alone on -1.
    default: return -1;
  }
}

} // namespace pluginsdk
