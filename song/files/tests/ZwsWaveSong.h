#pragma once
// A zws song fixture: one audio track whose block plays a pool block holding one wave event,
// and the wave file embedded under `name`.

#include "song/CVelmoDoc.h"
#include "song/files/tests/TestBytes.h"

#include <string>

namespace songfiles::testing {

/// Header, a pool block holding the wave event, an audio track playing it, the wave chunk
/// carrying the bytes of `wave` under `name`.
inline ByteVec ZwsSongWithEmbeddedWave(const std::string& name, const ByteVec& wave) {
  ByteVec header = {4, 0, 0, 1};
  Be32(header, 1);
  ByteVec pool = {0x00, 0x40, 0, 0, 0, 0};
  pool.push_back(static_cast<std::uint8_t>(name.size()));
  Append(pool, Text(name));
  ByteVec track = {2, 0, 8, 0, 0, 0, 1, 0, 0, 0, 0};
  Append(track, ByteVec(21, 0));
  track.push_back(5);
  Append(track, Text("Audio"));
  track.push_back(1);
  track.push_back(0);
  Be32(track, 0);
  Be32(track, 960);
  Be32(track, 0);
  Append(track, ByteVec(18, 0));
  track.push_back(1);
  Append(track, Text("w"));
  ByteVec waves = {1, 0, 0, 0, 0, 1};
  Be32(waves, static_cast<std::uint32_t>(name.size()));
  Append(waves, Text(name));
  Be32(waves, static_cast<std::uint32_t>(wave.size()));
  Append(waves, wave);
  ByteVec file = Chunk("S4WH", header);
  Append(file, Chunk("S4WB", pool));
  Append(file, Chunk("S4WT", track));
  Append(file, Chunk("S4WV", waves));
  return file;
}

/// The wave the imported song's first track plays in its first block; null when there is none
/// (the track also gets its level and pan as controllers, so the wave event is looked for).
inline const song::SongWaveRecord* ImportedWave(const song::CVelmoDoc& doc) {
  const song::CTrack* audio = doc.GetTrack(doc.FindTrackPosition(0));
  if (!audio || audio->Blocks().IsEmpty()) return nullptr;
  const song::CBlock* block = audio->Blocks().GetAt(audio->Blocks().GetHeadPosition());
  for (song::Position p = block->Events().GetHeadPosition(); p; p = p->next)
    if (const song::SongWaveRecord* wave = block->Events().GetAt(p)->Wave()) return wave;
  return nullptr;
}

} // namespace songfiles::testing
