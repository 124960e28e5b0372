#pragma once
// The "Port" column: a MIDI track's output port or an audio track's audio device, chosen from a
// menu. [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace views {

/// The menu id of "---", no port.
inline constexpr std::uint32_t kNoPortItem = 0xFFFF;

class PortLogic final : public ColumnLogic {
 public:
  PortLogic() : ColumnLogic("Port", true, false) {}

  /// The port's name, the audio device's name, or "----" when there is none.
  std::string GetText(const song::SongTrackInfo& info) const override;
  /// MIDI: the device ports in the application's port order, the other named ports by id, then
  /// "---"; the current port checked. Audio: the song's audio device, then "---". No menu
  /// without a port map or an audio setup.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
  /// The port, only between tracks of one kind.
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override;
};

} // namespace views
