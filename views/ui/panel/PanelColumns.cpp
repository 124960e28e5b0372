#include "views/ui/panel/PanelColumns.h"

#include "views/ui/columns/TrackColumnFactory.h"

namespace views {

std::unique_ptr<CTrkColumn> MakePanelColumn(PanelColumn column, int width) {
  switch (column) {
    case PanelColumn::Type: return CreateTrackColumn("Type", width);
    case PanelColumn::Name: return CreateTrackColumn("Name", width);
    case PanelColumn::Port: return CreateTrackColumn("Port", width);
    case PanelColumn::Channel: return CreateTrackColumn("Ch", width);
    case PanelColumn::Transpose: return CreateTrackColumn("Trans", width);
    case PanelColumn::RecButton: return CreateTrackColumn("Rec", width);
    case PanelColumn::SoloButton: return CreateTrackColumn("Solo", width);
    case PanelColumn::MuteButton: return CreateTrackColumn("Mute", width);
    case PanelColumn::Offset: return CreateTrackColumn("Offset", width);
    case PanelColumn::Parameter: return CreateTrackColumn("Parameter", width);
    default: return nullptr;
  }
}

} // namespace views
