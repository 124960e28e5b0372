#pragma once
// The song events the chord-form model reads, from the long data of a meta event (the meta
// type byte, then the body): key signatures, chords, the song's capo information and its own
// fingerings.

#include "plugins/chordform/FingeringForm.h"

#include <cstddef>
#include <cstdint>

namespace chordform {

enum class ChordEventKind { Other, Key, Chord, CapoInfo, SongForm };

/// What one meta event says; only the fields of its kind are set.
struct ChordEvent {
  ChordEventKind kind = ChordEventKind::Other;
  const std::uint8_t* body = nullptr;  ///< key or chord bytes (into the caller's data)
  std::size_t bodySize = 0;
  std::uint8_t infoValue = 0;   ///< capo information: bits 0..4 of body byte 3
  bool infoFlag = false;        ///< capo information: bit 5 of body byte 3
  std::uint8_t songCapo = 0;    ///< capo information: body byte 5
  std::uint8_t formPairs[kSongFormPairBytes] = {};  ///< song form: (fret, finger) of strings 1..6
};

/// Reads a meta event's long data (`size` bytes from `data`, may be null). A key signature
/// needs two body bytes, a chord seven, a capo information twelve with body byte 4 at 0, a
/// song form sixteen; anything shorter or else is Other. [any thread]
ChordEvent ReadChordEvent(const std::uint8_t* data, std::size_t size);

} // namespace chordform
