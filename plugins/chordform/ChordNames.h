#pragma once
// The texts of the chord-form window: chord names as a guitarist reads them, key names, and
// the capo that a key suggests.

#include "shared/chords/MusicSpelling.h"

#include <string>

namespace chordform {

/// The chord as text: root, accidentals, type and "/bass" (with the bass chord's type when it
/// has one), for example "Abm7", "C/E", "G#7". A root or bass C with flats is written as a B
/// with one flat fewer ("Cb" reads "B"). Type 34 reads "N.C." whatever the root, followed by
/// the bass part. A chord without a root letter reads as its type text alone. [any thread]
std::string ChordName(const chords::ChordSymbol& chord);

/// The key's tonic with its accidentals, and "m" for a minor key ("Cm", "C#", "Cb").
/// [any thread]
std::string KeyName(const chords::KeySignature& key);

/// The capo fret 0..4 that suits a song in `key`. [any thread]
int SuggestedCapo(const chords::KeySignature& key);

} // namespace chordform
