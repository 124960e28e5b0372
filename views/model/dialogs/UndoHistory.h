#pragma once
// The song's undo history as the History dialog shows it: the step names, oldest first, with
// the current one, and moving the song to a chosen step by undoing or redoing the steps
// between. [UI thread]

#include <cstdint>
#include <string>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace views {

struct UndoHistoryList {
  std::vector<std::string> names;  ///< oldest first
  std::int32_t current = -1;       ///< the step Undo takes back; -1 when none
};

/// Reads the step names and the current step. Takes the song lock shared.
UndoHistoryList ReadUndoHistory(song::CVelmoDoc& doc);

/// Redoes (for a later step) or undoes (for an earlier one) until `selected` is the current
/// step; stops at the first step the song refuses (it refuses while recording). -1 undoes
/// every step. Takes the song lock exclusive.
void MoveToUndoStep(song::CVelmoDoc& doc, std::int32_t selected);

/// Empties the song's undo history (the song becomes modified when it had steps). Takes the
/// song lock exclusive.
void DeleteUndoHistory(song::CVelmoDoc& doc);

} // namespace views
