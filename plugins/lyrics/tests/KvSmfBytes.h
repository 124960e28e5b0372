#pragma once
// Bytes of Standard MIDI files with the Kv chunks, for tests that import a song through the
// program's song-file reader.

#include "song/files/tests/TestBytes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lyricstest {

using songfiles::testing::ByteVec;

/// One event of a track chunk: a one-byte delta time, then the bytes.
inline void Event(ByteVec& track, std::uint8_t delta, std::initializer_list<std::uint8_t> bytes) {
  track.push_back(delta);
  track.insert(track.end(), bytes);
}

/// A meta event with a text body of up to 127 bytes, after a delta written before it.
inline void MetaAfterDelta(ByteVec& track, std::uint8_t type, const std::string& body) {
  track.push_back(0xFF);
  track.push_back(type);
  track.push_back(static_cast<std::uint8_t>(body.size()));
  track.insert(track.end(), body.begin(), body.end());
}

/// A meta event after a one-byte delta time.
inline void Meta(ByteVec& track, std::uint8_t delta, std::uint8_t type, const std::string& body) {
  track.push_back(delta);
  MetaAfterDelta(track, type, body);
}

/// A delta of two quarter notes at division 480 (1920 ticks of the song).
inline void TwoQuarters(ByteVec& track) { track.insert(track.end(), {0x87, 0x40}); }

/// A delta of one quarter note at division 480 (960 ticks of the song).
inline void Quarter(ByteVec& track) { track.insert(track.end(), {0x83, 0x60}); }

inline void End(ByteVec& track) { Event(track, 0, {0xFF, 0x2F, 0x00}); }

/// Format 0, division 480: the note track, then the Kv information and karaoke chunks.
inline ByteVec KvFile(const ByteVec& notes, const ByteVec& info, const ByteVec& karaoke) {
  ByteVec file = songfiles::testing::SmfHeader(0, 1, 480);
  songfiles::testing::Append(file, songfiles::testing::Chunk("MTrk", notes));
  songfiles::testing::Append(file, songfiles::testing::Chunk("KvIH", info));
  songfiles::testing::Append(file, songfiles::testing::Chunk("KvKM", karaoke));
  return file;
}

/// Beats of the song (ticks) and the distance between two lyric texts of LyricSong.
inline constexpr int kBeat = 960;
inline constexpr int kStep = 2 * kBeat;

/// A karaoke chunk: the lyric cue, the male voice cue, then each lyric text two beats apart.
inline ByteVec Karaoke(const std::vector<std::string>& lyrics, const char* language = "L1") {
  ByteVec karaoke;
  Meta(karaoke, 0, 0x07, std::string("$:1:x:") + language);
  Meta(karaoke, 0, 0x07, "&m");
  for (std::size_t i = 0; i < lyrics.size(); ++i) {
    if (i == 0) {
      Meta(karaoke, 0, 0x05, lyrics[i]);
    } else {
      TwoQuarters(karaoke);
      MetaAfterDelta(karaoke, 0x05, lyrics[i]);
    }
  }
  End(karaoke);
  return karaoke;
}

/// A song of one note and `lyrics` (language "L1" or "JP") with its information text.
inline ByteVec LyricSong(const std::vector<std::string>& lyrics, const char* language = "L1") {
  ByteVec info;
  Meta(info, 0, 0x01, std::string("Kvln:") + language + ":My Title:Comp:Lyr::Perf");
  End(info);
  ByteVec notes;
  Event(notes, 0, {0x90, 60, 100});
  notes.insert(notes.end(), {0x87, 0x40, 0x80, 60, 0});
  End(notes);
  return KvFile(notes, info, Karaoke(lyrics, language));
}

} // namespace lyricstest
