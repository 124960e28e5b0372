#pragma once
// Makes track columns: by kind, for the current-track panel's cells, or by caption, as the
// parameter grid's stored column order names them ("Port", "Ch", "Rec", "Name", "Solo",
// "Mute", "Trans", "Type", "Offset", "Parameter"). [UI thread]

#include "views/ui/columns/CTrkColumn.h"

#include <memory>
#include <string_view>

namespace views {

enum class TrackColumnKind {
  Port,
  Channel,
  Record,
  Name,
  Solo,
  Mute,
  Transpose,
  Type,
  Offset,
  Parameter,
  RecButton,   ///< the panel's switch buttons
  SoloButton,
  MuteButton,
  AudioInput,  ///< the panel's cells without a caption
  AudioMode,
  ToneMap,
  PluginSlot1,
  PluginSlot2,
  PluginSlot3,
  PluginSlot4,
  Voice,
};

/// A column of `kind`, `width` pixels wide (0: the kind's default grid width; 26 for the
/// buttons, 79 for the other panel cells).
std::unique_ptr<CTrkColumn> CreateTrackColumn(TrackColumnKind kind, int width = 0);

/// The column whose caption equals `caption` (ignoring case), `width` pixels wide (0: its
/// default grid width); null for an unknown caption.
std::unique_ptr<CTrkColumn> CreateTrackColumn(std::string_view caption, int width = 0);

} // namespace views
