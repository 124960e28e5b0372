#pragma once
// Writes the chords the assignment chose into the song: one chord event in the master block per
// chord of each selected span, at the span's start plus k chord lengths, a chord equal to the one
// before left out (it would only retrigger the accompaniment). Chords the user wrote over the
// melody stay: the writer adds nothing where the melody range already holds a chord event other
// than the key chord seed, which it replaces.

#include "player/PlayerContract.h"

#include <cstdint>
#include <vector>

namespace arranger {

class CAaChdSpan;
class CAaFrac;
class CEditor;

/// One chord to write.
struct ChordToWrite {
  std::int64_t tick;   ///< editor time
  std::uint8_t rootByte;
  int type;
};

/// The chords of the selected spans in time order, repeats of the chord before dropped.
std::vector<ChordToWrite> ChordsOfSpans(CEditor& editor, const std::vector<CAaChdSpan*>& spans);
/// Editor ticks of a timeline position (measure number plus fraction of the measure).
std::int64_t TickOfPosition(CEditor& editor, const CAaFrac& position);

/// Writes the chords into the master block. The caller holds the song exclusively in its edit
/// step (so one undo removes them all). [startTick, endTick) is the melody range; `seedEventId`
/// names the key chord seed (0 for none). Returns the number of events written; 0 when user
/// chords are in the range or not every chord could be written (the song is then as it was).
/// [UI thread]
int WriteChords(CEditor& editor, const std::vector<CAaChdSpan*>& spans, std::int64_t startTick,
                std::int64_t endTick, DWORD seedEventId = 0);

} // namespace arranger
