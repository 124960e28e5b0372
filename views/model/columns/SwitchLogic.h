#pragma once
// The switch columns "Rec", "Solo" and "Mute": a letter that a click toggles. On a folder row
// a click turns the switch on for all the folder's tracks when none has it on, else off for
// all. [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace views {

enum class TrackSwitch { Record, Solo, Mute };

class SwitchLogic final : public ColumnLogic {
 public:
  explicit SwitchLogic(TrackSwitch which);

  TrackSwitch Which() const { return m_which; }
  /// "R", "S" or "M".
  const char* Letter() const;
  /// The switch of `info`.
  bool IsOn(const song::SongTrackInfo& info) const;
  /// True when any of `infos` has the switch on.
  bool AnyOn(const std::vector<song::SongTrackInfo>& infos) const;

  std::string GetText(const song::SongTrackInfo&) const override { return Letter(); }
  /// Toggles the switch; always true.
  bool Click(song::SongTrackInfo& info) override;
  bool FolderClick(const std::vector<song::SongTrackInfo>& infos, song::SongTrackInfo& result) override;
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override;

 private:
  TrackSwitch m_which;
};

} // namespace views
