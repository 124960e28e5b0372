#pragma once
// The current-track panel's tone map cell of a MIDI track: which of the application's tone
// maps the track's channel (or all channels) of its port plays with. Choosing one changes the
// application's port settings and saved tone maps and refreshes every song's port maps, not
// the track info, so the click answers that the info did not change. [UI thread]

#include "platform/com/Guid.h"
#include "views/model/columns/ColumnLogic.h"

namespace views {

/// The menu id of "---", no tone map; tone maps count from 1 in the application's list.
inline constexpr std::uint32_t kNoToneMapItem = 0xFFFF;

class ToneMapLogic final : public ColumnLogic {
 public:
  ToneMapLogic() : ColumnLogic("", false, false) {}

  /// The name of the tone map whose id the track's channel plays with; empty for none.
  std::string GetText(const song::SongTrackInfo& info) const override;
  /// One submenu per tone map group ("Others" for maps without one), then "---"; the current
  /// map checked with its submenu. None when the application has no port of the track port's
  /// name.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  /// Stores the chosen map for the channel (all 16 for a track on all channels); always false.
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;

 private:
  /// The tone generator the track's channel plays on (channel -1: the one all share).
  bool CurrentId(const song::SongTrackInfo& info, GUID& id) const;
};

} // namespace views
