#pragma once
// UndoStepScope: opens a named undo step for a scope. A step that was not committed is
// cancelled at the end of the scope (its changes taken back), so an edit that fails part way
// leaves the song as it was. Inside an already open step it joins that step.

#include "song/CVelmoDoc.h"

#include <functional>
#include <string>

namespace views {

class UndoStepScope {
 public:
  /// [UI thread]
  UndoStepScope(song::CVelmoDoc& doc, const std::string& name)
      : m_doc(doc), m_open(doc.BeginUndo(name)) {}
  ~UndoStepScope() {
    if (m_open) m_doc.EndUndo(m_commit);
  }
  UndoStepScope(const UndoStepScope&) = delete;
  UndoStepScope& operator=(const UndoStepScope&) = delete;

  bool IsOpen() const { return m_open; }
  /// Keeps the step's changes when the scope ends.
  void Commit() { m_commit = true; }

 private:
  song::CVelmoDoc& m_doc;
  bool m_open;
  bool m_commit = false;
};

/// Runs `body` under the song's write lock (unless `lockHeld`) inside the step `name`; the
/// step is cancelled when `body` answers false. False when the step cannot be opened. A step
/// that records nothing (a selection change) leaves the history as it was. [UI thread]
bool RunInUndoStep(song::CVelmoDoc& doc, const std::string& name, bool lockHeld,
                   const std::function<bool()>& body);

} // namespace views
