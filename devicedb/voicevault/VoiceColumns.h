#pragma once
// The three columns of the voice selector (category, voice, variation) built from the voice
// and kit tables, and the order in which the columns map to the patch bytes: column 0 the
// bank MSB, column 1 the program, column 2 the bank LSB.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devicedb {

/// One entry of a column: its name and its 16-bit item data word.
struct VoiceColumnEntry {
  std::string name;
  std::uint16_t data = 0;
};

/// The entries of `column` (0..2; others give none) for the patch (msb, lsb, program).
/// Column 0: the root categories with data (n << 8) | MSB, then "Drum Kit" (127) and
/// "SFX Kit" (126); column 1 the voices or kits of the MSB's first bank; column 2 the banks
/// whose voice at the program differs from the first bank's. Equal entries are listed once.
std::vector<VoiceColumnEntry> BuildVoiceColumn(int column, std::uint8_t msb, std::uint8_t lsb,
                                               std::uint8_t program);

/// The patch bytes (msb, lsb, program) in column order: MSB, program, LSB.
std::array<std::uint8_t, 3> GetPatchSelectBytes(const std::array<std::uint8_t, 3>& patch);

/// `patch` with `value` in the byte that `column` maps to (unchanged for other columns).
std::array<std::uint8_t, 3> SetPatchSelectByte(int column, std::array<std::uint8_t, 3> patch,
                                               std::uint8_t value);

/// The A/D preset table of this system: it holds no presets, so every column is empty.
class PresetTable {
 public:
  /// The names and codes of `column` (none).
  static std::vector<VoiceColumnEntry> FillColumn(int column) { return {}; }
  /// The name of a preset value ("").
  static std::string NameOf(std::uint32_t value) { return {}; }
  /// The value of a preset name (0).
  static std::uint32_t ValueOf(const std::string& name) { return 0; }
};

} // namespace devicedb
