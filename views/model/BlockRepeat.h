#pragma once
// Repeating blocks: the blocks that lie in a time range (the selected ones when there are) are
// copied a number of times, one period apart, from an insert location on. One undo step; a
// failure or nothing to copy leaves the song as it was. [UI thread]

#include "song/CVelmoDoc.h"

#include <cstdint>
#include <string>

namespace views {

/// "Unable to find a selected block in the specified range".
inline constexpr std::uint32_t kStrNoSelectedBlockInRange = 3024;
/// "Unable to find a block in the specified range".
inline constexpr std::uint32_t kStrNoBlockInRange = 3026;

struct RepeatRange {
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int32_t insert = 0;
  std::int32_t repeats = 1;
};

enum class RepeatResult { kDone = 0, kNothingFound = 1, kFailed = -1 };

/// Copies the blocks that overlap [from, to) as the step `label`.
RepeatResult RepeatBlocks(song::CVelmoDoc& doc, const std::string& label, const RepeatRange& range);

/// The message of a result of nothing found (0 for others), by whether blocks were selected.
std::uint32_t RepeatMessage(RepeatResult result, bool selection);

/// The range the dialog proposes: the selected blocks' span, inserted at its end; without a
/// selection from `position` to the start of the next measure.
RepeatRange ProposeRepeatRange(const song::CVelmoDoc& doc, std::int32_t position);

} // namespace views
