#pragma once
// The mutes of an audition: every block but the selected ones is muted and the tracks of the
// selected blocks play even when they are muted; afterwards every block plays again and the
// tracks muted before are muted again. The mute words change outside the history.
// [UI thread, song lock held]

#include "song/CVelmoDoc.h"

#include <vector>

namespace views {

/// Mutes for the audition; the tracks whose mute was switched off.
std::vector<song::Position> MuteForAudition(song::CVelmoDoc& doc);
/// Unmutes every block and mutes `tracks` again.
void RestoreAfterAudition(song::CVelmoDoc& doc, const std::vector<song::Position>& tracks);

} // namespace views
