#pragma once
// The "Type" column: a track's kind ("MIDI", "Audio"), or "Folder", which gives a track outside
// folders the parameter view's next free folder number. After "Folder" the column copies the
// folder number instead of the kind, so a band of rows goes into one new folder. [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace views {

/// The menu id of "Folder".
inline constexpr std::uint32_t kFolderItem = 0xFFFF;

class TypeLogic final : public ColumnLogic {
 public:
  TypeLogic() : ColumnLogic("Type", true, false) {}

  std::string GetText(const song::SongTrackInfo& info) const override;
  /// "MIDI", "Audio" and, for a track outside folders, "Folder"; the kind checked. Forgets a
  /// previous "Folder" choice.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  /// Sets the kind, or for "Folder" the click's next free folder number (false when the click
  /// offers none).
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
  /// The folder number after "Folder", else the kind.
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override;

 private:
  bool m_copyFolder = false;
};

} // namespace views
