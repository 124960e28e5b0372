/*
 * Turns the column named by a panel cell into a live track column, by mapping the panel's
 * enumeration onto the column factory's and asking that factory for a column of the cell's width.
 */
#include "views/ui/panel/PanelColumns.h"

#include "views/ui/columns/TrackColumnFactory.h"

namespace views {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// PanelColumn added without a case.
TrackColumnKind KindOf(PanelColumn column) {
  switch (column) {
    case PanelColumn::Type: return TrackColumnKind::Type;
    case PanelColumn::Name: return TrackColumnKind::Name;
    case PanelColumn::Port: return TrackColumnKind::Port;
    case PanelColumn::Channel: return TrackColumnKind::Channel;
    case PanelColumn::Transpose: return TrackColumnKind::Transpose;
    case PanelColumn::RecButton: return TrackColumnKind::RecButton;
    case PanelColumn::SoloButton: return TrackColumnKind::SoloButton;
    case PanelColumn::MuteButton: return TrackColumnKind::MuteButton;
    case PanelColumn::Offset: return TrackColumnKind::Offset;
    case PanelColumn::Parameter: return TrackColumnKind::Parameter;
    case PanelColumn::AudioInput: return TrackColumnKind::AudioInput;
    case PanelColumn::AudioMode: return TrackColumnKind::AudioMode;
    case PanelColumn::PluginSlot1: return TrackColumnKind::PluginSlot1;
    case PanelColumn::PluginSlot2: return TrackColumnKind::PluginSlot2;
    case PanelColumn::PluginSlot3: return TrackColumnKind::PluginSlot3;
    case PanelColumn::PluginSlot4: return TrackColumnKind::PluginSlot4;
    case PanelColumn::ToneMap: return TrackColumnKind::ToneMap;
    case PanelColumn::Voice: return TrackColumnKind::Voice;
  }
  // Reached only by a value outside the cases above, which gets a Name column instead of running
  // off the end of the function.
  return TrackColumnKind::Name;
}

} // namespace

std::unique_ptr<CTrkColumn> MakePanelColumn(PanelColumn column, int width) {
  return CreateTrackColumn(KindOf(column), width);
}

} // namespace views
