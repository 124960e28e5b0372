#pragma once
// A song of many lyric lines in the program's own song model, for the benchmark.

#include "song/CVelmoDoc.h"

#include <string>

namespace lyricstest {

/// Puts `lines` lyric events "la<n>/" one quarter apart on track 1 (each gives a word and a
/// line break: two elements). False when the song refused.
inline bool FillLyrics(song::CVelmoDoc& doc, int lines) {
  if (!doc.BeginUndo("Lyrics")) return false;
  bool ok = true;
  {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    const song::Position track = doc.FindTrackPosition(1);
    song::SongBlockInfo info;
    info.start = 0;
    info.end = lines * 960 + 960;
    const song::Position block = doc.InsertBlock(track, info, true, 0);
    ok = block != nullptr;
    for (int i = 0; i < lines && ok; ++i) {
      std::string data = "\x05la" + std::to_string(i) + "/";
      song::SongEventData lyric;
      lyric.type = MPMETA;
      lyric.time = i * 960;
      lyric.longData = reinterpret_cast<std::uint8_t*>(data.data());
      lyric.longSize = static_cast<std::uint32_t>(data.size());
      ok = doc.InsertEvent(track, block, lyric, true, 0) != nullptr;
    }
  }
  doc.EndUndo(true);
  doc.ClearUndo();
  return ok;
}

} // namespace lyricstest
