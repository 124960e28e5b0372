#pragma once
// The chord progression tables of the detection modes: rows of 4, 2 or 1 chords written as
// (degree above the key's tonic, chord type code), major rows first, then minor rows. The rows
// are constant data, made once on first use (the tables of modes 4 and 7 derived from those of
// modes 3 and 6).

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace arranger {

/// One chord of a row.
struct ChordStep {
  int degree; ///< semitones above the tonic, 0 to 11
  int type;   ///< chord type code
};

/// One row of a progression table.
class CAaChdPattern {
 public:
  CAaChdPattern(std::vector<ChordStep> chords, int minor) : m_chords(std::move(chords)), m_minor(minor) {}
  int ChordCount() const { return static_cast<int>(m_chords.size()); }
  std::span<const ChordStep> Chords() const { return m_chords; }
  int Minor() const { return m_minor; }

 private:
  std::vector<ChordStep> m_chords;
  int m_minor;
};

/// The rows of the table of that name ("T0-4", "T4-2.1", "T7-4.1a"); empty for an unknown name.
std::span<const CAaChdPattern> ProgressionTable(std::string_view name);

/// Parses rows in the table notation ("I IIm7 V7 {I | VIm}; IV V7"); false on a token it does
/// not know, with `rows` holding what was read before it.
bool ParseProgressionRows(std::string_view text, int minor, std::vector<CAaChdPattern>& rows);

} // namespace arranger
