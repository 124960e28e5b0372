#pragma once
// A checker of the built-in fingering tables that knows nothing of the generator: it reads the
// tones of a chord type from the type's own text, as a chord symbol, and checks a stored form's
// bytes against the table rules.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chordform::testing {

/// The tones a chord-symbol suffix spells, in semitones above the root ("m7b5" gives 0, 3, 6,
/// 10; "1+8" gives 0, 12); nothing for a text it cannot read.
std::optional<std::vector<int>> SpellChordType(std::string_view text);

/// What is wrong with the 12 stored bytes of the form of (root pitch class, type) in the high
/// or the low table; `lowForm` is the same chord's low form when checking a high one. Empty
/// when the form keeps every rule.
std::vector<std::string> CheckForm(const std::uint8_t* form, int root, int type, bool high,
                                   const std::uint8_t* lowForm);

} // namespace chordform::testing
