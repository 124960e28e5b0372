#pragma once
// A plug-in slot cell of the current-track panel (slots 1 to 4): the plug-in the song's
// current track holds in that slot, chosen from the application's plug-in list or turned off.
// It acts on the current track's plug-in manager, not on the track info, so its click answers
// that the info did not change. [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace pluginhost {
class CPluginManager;
class CPluginTable;
}

namespace views {

/// Type bits a plug-in needs to sit in a slot, and the bit that keeps it out.
inline constexpr std::uint32_t kSlotPluginTypes = 0x1 | 0x40 | 0x100;
inline constexpr std::uint32_t kSlotPluginRefused = 0x10;

class PluginSlotLogic final : public ColumnLogic {
 public:
  /// The cell of slot `slot` (1 to 4).
  explicit PluginSlotLogic(std::uint32_t slot) : ColumnLogic("", false, false), m_slot(slot) {}

  std::uint32_t Slot() const { return m_slot; }
  /// The display name of the slot's plug-in; empty for none or for an audio track.
  std::string GetText(const song::SongTrackInfo& info) const override;
  /// "Off", then the application's plug-ins that may sit in a slot.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  /// "Off" closes the slot's plug-in; another choice replaces it. Always false.
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
  /// Closes the slot's plug-in (a double click on the cell); the edit never opens.
  bool StartEdit(const song::SongTrackInfo& info, EditStart& start) override;

  /// The current track's plug-in manager, or null.
  pluginhost::CPluginManager* CurrentManager() const;
  /// The entry of the current track's manager in this slot, or null.
  pluginhost::CPluginTable* SlotEntry() const;

 private:
  void CloseSlot();

  std::uint32_t m_slot;
};

} // namespace views
