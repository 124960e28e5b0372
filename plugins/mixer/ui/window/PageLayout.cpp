/*
 * Works out the window's size in the full and the compact view without keeping state; one guide
 * row count feeds both, so the accompaniment gets a strip and a button under the same condition.
 */
#include "plugins/mixer/ui/window/PageLayout.h"

#include <algorithm>

namespace mixerui {

namespace {

/// Guide parts, with the accompaniment when the song shows one.
unsigned GuideRows(const PartCounts& counts) {
  return static_cast<unsigned>(counts.guide) + (counts.songKind == 1 ? 1u : 0u);
}

} // namespace

QSize FullPageSize(const PartCounts& counts, int scrollBarWidth, QSize screen) {
  const int strips = std::max(2, static_cast<int>(GuideRows(counts)) + counts.playback + counts.recording + 1);
  int height = 32 * strips + 38;
  if (screen.height() > 0 && height > screen.height()) height = screen.height();
  return QSize(247 + scrollBarWidth, height);
}

QSize CompactPageSize(const PartCounts& counts, int minimumUnits, QSize screen) {
  unsigned units = static_cast<unsigned>(minimumUnits);
  units = std::max(units, GuideRows(counts));
  // The larger of the two groups sets the width, not their sum: 6 guide and 3 audio parts with a
  // minimum of 4 give 91 * 6 + 7 = 553.
  units = std::max(units, static_cast<unsigned>(counts.playback + counts.recording));
  long long width = 91LL * units + 7;
  if (screen.width() > 0 && width > screen.width()) width = screen.width();
  return QSize(static_cast<int>(width), 21);
}

} // namespace mixerui
