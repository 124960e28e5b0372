#pragma once
// A song filled with note blocks, for the song access tests, the fuzzer and the benchmark.

#include "song/CVelmoDoc.h"

namespace pluginhosttest {

inline constexpr std::int32_t kFixtureBlockTicks = 4 * 3840;

/// Puts `blocks` blocks of `events` note-ons each on tracks 1 to `tracks` (no undo steps
/// left behind). Velocities run 40 to 89, keys 60 to 71. False when the song refused.
inline bool FillSong(song::CVelmoDoc& doc, int tracks, int blocks, int events) {
  if (!doc.BeginUndo("Fill")) return false;
  bool ok = true;
  {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    for (int t = 1; t <= tracks && ok; ++t) {
      const song::Position track = doc.FindTrackPosition(t);
      for (int b = 0; b < blocks && ok; ++b) {
        song::SongBlockInfo info;
        info.start = b * kFixtureBlockTicks;
        info.end = info.start + kFixtureBlockTicks;
        const song::Position block = doc.InsertBlock(track, info, true, 0);
        ok = block != nullptr;
        for (int e = 0; e < events && ok; ++e) {
          song::SongEventData note;
          note.type = MPNOTE_ON;
          note.time = e * (kFixtureBlockTicks / events);
          note.data[0] = static_cast<std::uint8_t>(60 + e % 12);
          note.data[1] = static_cast<std::uint8_t>(40 + (e + t) % 50);
          note.length = 120;
          ok = doc.InsertEvent(track, block, note, true, 0) != nullptr;
        }
      }
    }
  }
  doc.EndUndo(true);
  doc.ClearUndo();
  return ok;
}

} // namespace pluginhosttest
