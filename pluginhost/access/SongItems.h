#pragma once
// The song items a client's handles name. A handle resolves only to an item of the list it
// must be in (the song's tracks, the track's blocks, the events the block plays), so a stale
// handle, one of another song and one of another kind all name nothing.

#include "player/PlayerContract.h"
#include "song/CVelmoDoc.h"

#include <string>

namespace pluginhost::access {

/// The track `id` of `doc`, null when it names none. [song lock readable]
song::Position FindTrack(const song::CVelmoDoc& doc, DWORD id);
/// The block `id` of `track` (non-null), null when it names none.
song::Position FindBlock(song::CVelmoDoc& doc, song::Position track, DWORD id);
/// The event `id` among the events `block` plays (for a link block, its target's), null when
/// it names none.
song::Position FindEvent(song::CVelmoDoc& doc, song::Position track, song::Position block,
                         DWORD id);

/// The handle of a position (0 for null).
DWORD HandleOf(song::Position pos);

/// Opens an undo step named `name` while none is open and closes it (keeping its edits) at
/// the end of the scope. A change made while a step is open joins that step. [UI thread]
class AutoUndoStep {
 public:
  AutoUndoStep(song::CVelmoDoc& doc, const char* name)
      : m_doc(doc), m_opened(name && doc.UndoDepth() < 1 && doc.BeginUndo(name)) {}
  ~AutoUndoStep() {
    if (m_opened) m_doc.EndUndo(true);
  }
  AutoUndoStep(const AutoUndoStep&) = delete;
  AutoUndoStep& operator=(const AutoUndoStep&) = delete;

 private:
  song::CVelmoDoc& m_doc;
  bool m_opened;
};

/// The names of the automatic steps.
inline constexpr const char* kStepInsertBlock = "Insert Block";
inline constexpr const char* kStepDeleteBlock = "Delete Block";
inline constexpr const char* kStepMoveBlock = "Move Block";
inline constexpr const char* kStepSetBlock = "Set Block";
inline constexpr const char* kStepSetTrack = "Set Track";
inline constexpr const char* kStepInsertTrack = "Insert Track";
inline constexpr const char* kStepDeleteTrack = "Delete Track";
inline constexpr const char* kStepInsertEvent = "Insert Event";
inline constexpr const char* kStepDeleteEvent = "Delete Event";
inline constexpr const char* kStepMoveEvent = "Move Event";
inline constexpr const char* kStepSetEvent = "Set Event";

} // namespace pluginhost::access
