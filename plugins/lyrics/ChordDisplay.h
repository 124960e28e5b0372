#pragma once
// The chords and keys the lyric page shows: the key in force at a time, the shift that the
// host's transposition and the guitarist's capo give, chord events transposed by it and the
// texts of chord and key names.

#include "shared/chords/MusicSpelling.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lyrics {

/// A key that is in force from `time` (ticks) on.
struct KeyRecord {
  std::int64_t time = 0;
  chords::KeySignature key;
};

/// The song's keys in event order; the first record is always C major at 0.
class KeyList {
 public:
  KeyList() { Clear(); }
  /// Back to the one record {0, C major}.
  void Clear();
  void Add(std::int64_t time, const chords::KeySignature& key) { m_keys.push_back({time, key}); }
  /// The key of the last record whose time is not after `time`. [UI thread]
  chords::KeySignature KeyAt(std::int64_t time) const;
  const std::vector<KeyRecord>& Records() const { return m_keys; }

 private:
  std::vector<KeyRecord> m_keys;
};

/// What moves the chord names away from the song's own spelling.
struct ChordShift {
  int transposition = 0;      ///< the host's transposition, semitones
  int capo = 0;               ///< capo fret 0..11
  bool guitarView = false;    ///< the capo only counts in guitar view...
  bool highPosition = false;  ///< ...and not in high position

  /// Transposition less the capo where it counts, reduced by remainder of 12 (sign kept).
  int Semitones() const;
};

/// The chord shown for a chord event's data (meta type first, chord bytes from byte 4): the
/// key in force at `time` moved by the shift, and the chord decoded and moved by the shift
/// in that key's sharps or flats. False, `chord` unchanged, when the data is too short.
/// [UI thread]
bool TransposeChordForDisplay(const KeyList& keys, std::int64_t time, std::string_view data,
                              const ChordShift& shift, chords::ChordSymbol& chord);

/// The chord's text: root (C with flats written "B"), accidentals, type text and the bass
/// part "/" + bass; "N.C." keeps only the bass part. [any thread]
std::string FormatChordName(const chords::ChordSymbol& chord);

/// A key's name: tonic letter, accidentals and "m" for minor ("Eb", "F#m"). [any thread]
std::string KeyName(const chords::KeySignature& key);

/// The key a guitarist plays in: `key` moved by (transposition − capo) reduced by remainder
/// of 12, or by the transposition alone in high position. [any thread]
chords::KeySignature PlayingKey(const chords::KeySignature& key, int transposition, int capo,
                                bool highPosition);

/// `value` reduced into 0..11. [any thread]
int Modulo12(int value);

} // namespace lyrics
