#include "views/ui/panel/PanelColumns.h"

#include "views/ui/columns/TrackColumnFactory.h"

namespace views {

std::unique_ptr<CTrkColumn> MakePanelColumn(PanelColumn column, int width) {
  switch (column) {
    case PanelColumn::Type: return CreateTrackColumn(TrackColumnKind::Type, width);
    case PanelColumn::Name: return CreateTrackColumn(TrackColumnKind::Name, width);
    case PanelColumn::Port: return CreateTrackColumn(TrackColumnKind::Port, width);
    case PanelColumn::Channel: return CreateTrackColumn(TrackColumnKind::Channel, width);
    case PanelColumn::Transpose: return CreateTrackColumn(TrackColumnKind::Transpose, width);
    case PanelColumn::RecButton: return CreateTrackColumn(TrackColumnKind::RecButton, width);
    case PanelColumn::SoloButton: return CreateTrackColumn(TrackColumnKind::SoloButton, width);
    case PanelColumn::MuteButton: return CreateTrackColumn(TrackColumnKind::MuteButton, width);
    case PanelColumn::Offset: return CreateTrackColumn(TrackColumnKind::Offset, width);
    case PanelColumn::Parameter: return CreateTrackColumn(TrackColumnKind::Parameter, width);
    default: return nullptr;
  }
}

} // namespace views
