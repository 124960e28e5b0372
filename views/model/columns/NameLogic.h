#pragma once
// The "Name" column: the track name, changed by an in-place edit. [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace views {

class NameLogic final : public ColumnLogic {
 public:
  NameLogic() : ColumnLogic("Name", false, false) {}

  std::string GetText(const song::SongTrackInfo& info) const override { return info.name; }
  /// Always opens, over the current name.
  bool StartEdit(const song::SongTrackInfo& info, EditStart& start) override;
  void CommitEdit(song::SongTrackInfo& info, const std::string& text) const override { info.name = text; }
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override { to.name = from.name; }
};

} // namespace views
