#pragma once
// The "Parameter" column: what the block pane draws inside a track's blocks, kept in the track
// info's display mask, controller number and display channel. A MIDI track shows notes, one
// controller (named by the song's device database where it can) and pitch bend; an audio track
// its waveform alone or with its volume or pan curve. [UI thread]

#include "views/model/columns/ColumnLogic.h"

#include <map>

namespace views {

/// Display mask bits.
inline constexpr std::uint32_t kShowNotes = 0x40;
inline constexpr std::uint32_t kShowController = 0x100;
inline constexpr std::uint32_t kShowPitchBend = 0x800;
inline constexpr std::uint32_t kShowWave = 0x200000;

class ParameterLogic final : public ColumnLogic {
 public:
  ParameterLogic() : ColumnLogic("Parameter", true, false) {}

  /// MIDI: the parts shown joined by "+" ("Note", the controller's name or "Ctrl %d", "Pitch
  /// Bend"), "---" for none. Audio: "Wave", "Wave+Volume", "Wave+Pan" or "---".
  std::string GetText(const song::SongTrackInfo& info) const override;
  /// MIDI: "---", "Note", "Pitch Bend", the controllers in two submenus and, for a track on
  /// all channels that shows more than notes, the display channel. Audio: the four choices.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
  /// The display mask, controller number and display channel.
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override;

  /// The controller names of the track's device: the song's database for the tone generator
  /// of the track's channel (the display channel for a track on all channels); empty without
  /// a port, database or channel.
  std::map<std::uint8_t, std::string> ControllerNames(const song::SongTrackInfo& info) const;
};

} // namespace views
