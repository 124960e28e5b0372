#pragma once
// StylePartTable: how one accompaniment part of a style section plays (its channel, the chords
// it plays with, how its notes follow the chord, its note limits and retrigger rule), read from
// a "Ctab" chunk of the style file's "CASM" part.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace arranger {

struct StylePartTable {
  std::uint8_t sourceChannel = 0;
  std::array<char, 8> name{};
  std::uint8_t destination = 0;
  std::uint8_t editable = 0;
  std::array<std::uint8_t, 12> rootFlags{}; // 1: plays with that chord root
  std::array<std::uint8_t, 35> typeFlags{}; // 1: plays with that chord type
  std::uint8_t sourceRoot = 0;
  std::uint8_t sourceType = 0;
  std::uint8_t rule = 0;       // note transposition rule: 0 moves with the root, 1 keeps pitch
  std::uint8_t table = 0;      // note transposition table 0 to 5; 3 is the bass table
  std::uint8_t highKey = 0;    // chord roots above it lower transposed notes an octave
  std::uint8_t lowLimit = 0;
  std::uint8_t highLimit = 0;
  std::uint8_t retrigger = 0;
  std::uint8_t special = 0;
  std::uint16_t specialWord = 0;
  std::array<std::uint8_t, 4> pairsFirst{};
  std::array<std::uint8_t, 4> pairsSecond{};

  bool operator==(const StylePartTable&) const = default;
  /// True when the part plays with chord root `root` (0 to 11) and chord type `type`.
  bool PlaysWith(int root, int type) const {
    return root >= 0 && root < 12 && type >= 0 && type < 35 && rootFlags[root] && typeFlags[type];
  }
};

/// Fills `table` from the "Ctab" data `chunk`; false when it is shorter than the fixed fields.
bool ReadPartTable(std::span<const std::uint8_t> chunk, StylePartTable* table);

/// Looks up the part table of source channel `channel` for section `sectionName` in the "CASM"
/// part of `file` behind `trackEnd`: the first segment naming the section decides.
bool FindPartTable(std::span<const std::uint8_t> file, std::uint32_t trackEnd, std::string_view sectionName,
                   int channel, StylePartTable* table);

} // namespace arranger
