#pragma once
// The search for one chord's fingering: every way to finger the chord within four frets that
// keeps the table rules, ranked by the order of preferences in docs/design/chordform.md.

#include <array>
#include <cstdint>
#include <optional>

namespace chordform::tools {

/// A form in the table's byte encoding: per string 1..6 the note (255 not played) and the
/// source finger code.
using FormBytes = std::array<std::uint8_t, 12>;

/// Fret value of a string that is not played, in the frets of a form under construction.
inline constexpr int kMuted = -1;

/// The bytes of a form given as frets (kMuted, 0 open, 1.. fretted) and source fingers, string
/// 1 first. [any thread]
FormBytes EncodeForm(const std::array<int, 6>& frets, const std::array<int, 6>& fingers);

/// The best form of the chord (root pitch class 0..11, type 0..33) for the high-position table
/// (no open strings, different from `lowForm`) or for the open-position table; nothing when no
/// form keeps the rules. [any thread]
std::optional<FormBytes> FindForm(int rootPitchClass, std::int32_t type, bool high,
                                  const FormBytes* lowForm);

} // namespace chordform::tools
