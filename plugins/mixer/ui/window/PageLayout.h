#pragma once
// The mixer page's size for the parts a song shows: the full layout stacks one 32-pixel strip
// per part and the master strip between header and footer; the compact layout is one row of
// part buttons, at least as many as the user's setting asks for.

#include "plugins/mixer/ui/window/MixerModel.h"

#include <QSize>

namespace mixerui {

inline constexpr int kDefaultCompactUnits = 4;

/// `screen` 0 or less in a dimension (or an invalid size) sets no bound there.
QSize FullPageSize(const PartCounts& counts, int scrollBarWidth, QSize screen);
QSize CompactPageSize(const PartCounts& counts, int minimumUnits, QSize screen);

} // namespace mixerui
