/*
 * Wraps an edit in the song lock and an undo step, both released by scope.
 */
#include "views/model/UndoStepScope.h"

#include <optional>

namespace views {

bool RunInUndoStep(song::CVelmoDoc& doc, const std::string& name, bool lockHeld,
                   const std::function<bool()>& body) {
  // Declared before the step, so destroyed after it: the step ends while the lock is still held.
  std::optional<song::SongLockHold> hold;
  if (!lockHeld) hold.emplace(doc.Lock(), song::CSongLock::Exclusive);
  UndoStepScope step(doc, name);
  if (!step.IsOpen() || !body()) return false;
  step.Commit();
  return true;
}

} // namespace views
