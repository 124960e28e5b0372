#pragma once
// The key chord seed: while the song's master block holds no chord, the tonic triad of the
// song key goes there at the first melody note, in the form the chord readers take, so that
// the accompaniment has a chord to follow before the analysis writes its own. [UI thread]

#include "player/PlayerContract.h"

#include <cstdint>
#include <optional>

namespace arranger {

class CAutoAccompDocument;
class CEditor;

/// The seed written: its time (editor ticks) and chord.
struct KeyChordSeed {
  std::int64_t time = 0;
  std::uint8_t root = 0;
  std::uint8_t type = 0;
};

/// The chord type of a major and of a minor triad.
inline constexpr std::uint8_t kMajorTriad = 0, kMinorTriad = 8;

/// The root byte of the tonic of the key with `signature` sharps (negative: flats); nullopt
/// outside -7 to 7.
std::optional<std::uint8_t> TonicRootByte(int signature, bool minor);

/// Writes the seed for the document's song key at the first note of the first selected
/// block, in its own edit step. Nullopt (nothing written) without a note, for a key outside
/// the tables, or when the song cannot be written.
std::optional<KeyChordSeed> WriteKeyChordSeed(CAutoAccompDocument& document);

/// The event id of `seed` in the master block; 0 when it is no longer there.
DWORD FindKeyChordSeed(CEditor& editor, const KeyChordSeed& seed);

} // namespace arranger
