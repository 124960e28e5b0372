#pragma once
// The track columns that stand in the current-track panel's cells. [UI thread]

#include "views/model/grid/TrackPanelCells.h"

#include <memory>

namespace views {

class CTrkColumn;

/// The column of a panel cell, `width` pixels wide.
std::unique_ptr<CTrkColumn> MakePanelColumn(PanelColumn column, int width);

} // namespace views
