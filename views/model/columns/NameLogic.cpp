/*
 * Starts the name edit from a cleared record, so no earlier spin settings survive.
 */
#include "views/model/columns/NameLogic.h"

namespace views {

bool NameLogic::StartEdit(const song::SongTrackInfo& info, EditStart& start) {
  start = EditStart{};
  start.text = info.name;
  return true;
}

} // namespace views
