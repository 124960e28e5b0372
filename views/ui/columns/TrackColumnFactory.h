#pragma once
// Makes the parameter grid's track columns by caption ("Port", "Ch", "Rec", "Name", "Solo",
// "Mute", "Trans", "Type", "Offset", "Parameter"), as its stored column order names them, each
// with its default grid width. [UI thread]

#include "views/ui/columns/CTrkColumn.h"

#include <memory>
#include <string_view>

namespace views {

/// The column whose caption equals `caption` (ignoring case), `width` pixels wide (0: its
/// default grid width); null for an unknown caption.
std::unique_ptr<CTrkColumn> CreateTrackColumn(std::string_view caption, int width = 0);

} // namespace views
