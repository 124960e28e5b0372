/*
 * Reads and moves through the song's undo steps, each function holding the song lock for its whole
 * run so that names, index and steps belong to one state.
 */
#include "views/model/dialogs/UndoHistory.h"

#include "song/CSongLock.h"
#include "song/CVelmoDoc.h"

namespace views {

UndoHistoryList ReadUndoHistory(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  UndoHistoryList list;
  const auto count = static_cast<std::int32_t>(doc.UndoStepCount());
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name;
    doc.GetUndoStepName(i, name);
    list.names.push_back(std::move(name));
  }
  list.current = doc.UndoIndex();
  return list;
}

void MoveToUndoStep(song::CVelmoDoc& doc, std::int32_t selected) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  // At most one loop runs: from step 2 to 5 it redoes three times, and the second loop then starts
  // at 5 and ends at once.
  for (std::int32_t current = doc.UndoIndex(); selected > current; ++current)
    if (!doc.Redo()) return;
  for (std::int32_t current = doc.UndoIndex(); selected < current; --current)
    if (!doc.Undo()) return;
}

void DeleteUndoHistory(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  doc.DeleteUndoHistory();
}

} // namespace views
