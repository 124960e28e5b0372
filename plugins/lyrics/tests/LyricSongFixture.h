#pragma once
// A song of many lyric lines in the program's own song model, for the benchmark.

#include "song/CVelmoDoc.h"

#include <string>

namespace lyricstest {

/// Adds a meta event (`data`: meta type first) at `time` in a new block on track `index` (in
/// its own block on the master track, 0). Call inside an open undo step.
inline bool AddTrackMeta(song::CVelmoDoc& doc, std::int32_t index, std::int32_t time, std::string data) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  const song::Position track = doc.FindTrackPosition(index);
  if (!track) return false;
  song::SongBlockInfo info;
  info.start = 0;
  info.end = time + 960;
  const song::Position block =
      index == 0 ? doc.FindBlockPosition(track, 0) : doc.InsertBlock(track, info, true, 0);
  song::SongEventData meta;
  meta.type = MPMETA;
  meta.time = time;
  meta.longData = reinterpret_cast<std::uint8_t*>(data.data());
  meta.longSize = static_cast<std::uint32_t>(data.size());
  return block && doc.InsertEvent(track, block, meta, true, 0) != nullptr;
}

/// Appends tracks until the song has `count` tracks besides the master, and puts tracks
/// `first` and `second` on MIDI channel `channel`. Call inside an open undo step.
inline bool PrepareTracks(song::CVelmoDoc& doc, std::int32_t count, std::int32_t first,
                          std::int32_t second, std::int32_t channel) {
  while (static_cast<std::int32_t>(doc.GetTrackCount()) <= count) {
    song::SongTrackInfo info;
    info.index = 0x7FFF;
    info.channel = 15;
    if (!doc.InsertTrack(info, false, 0)) return false;
  }
  doc.RenumberTracks();
  for (const std::int32_t index : {first, second}) {
    song::SongTrackInfo info;
    if (!doc.GetTrackInfo(doc.FindTrackPosition(index), info)) return false;
    info.channel = channel;
    if (!doc.SetTrackInfo(doc.FindTrackPosition(index), info, false)) return false;
  }
  return true;
}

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
