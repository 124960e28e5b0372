#pragma once
// The voice table as the engine reads it: a checked view over the table file's bytes with the
// voice, key-zone, kit and drum-instrument lookups. The checks cover every section size, map
// entry, record offset, key-split chain and wave range, so a table that passes them can be
// read without any further bound test; a table that fails is refused as a whole.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "synth/voicedata/VoiceTableLayout.h"

namespace voicedata {

/// Which voice map a lookup uses.
struct LookupMode {
  bool compatibility = false;  ///< the compatibility mode's maps
  bool reducedMap = false;     ///< the reduced voice map's fallbacks
};

class VoiceTable {
 public:
  /// The wave file name stored in `table` when the header is there and the name is a plain
  /// file name (no folder, not "." or ".."), else nothing.
  static std::optional<std::string> WaveFileName(std::span<const uint8_t> table);
  /// Checks the whole table against a wave memory of `waveBytes`; empty when it is sound,
  /// else what is wrong.
  static std::string Check(std::span<const uint8_t> table, size_t waveBytes);

  /// Takes the section addresses of a checked table (the bytes must outlive the view).
  void Install(std::span<const uint8_t> table);
  bool Installed() const { return m_installed; }

  /// Section `n` (empty when absent).
  std::span<const uint8_t> Section(int n) const { return m_sections[n]; }
  /// Byte `index` of a 128-byte section; 0 when the section is absent.
  int MapByte(int section, int index) const;

  /// The voice record for a bank and program (never null on an installed table with a
  /// voice map; null when the table has no voice).
  const uint8_t* FindVoice(LookupMode mode, int msb, int lsb, int program) const;
  /// The key-split record of `element` for `key`.
  const uint8_t* FindKeyZone(const uint8_t* element, int key) const;
  /// The drum instrument record of `kit` for `key`, or null.
  const uint8_t* DrumInstrument(int kit, int key) const;
  /// The voice record of a drum that plays through an element, or null.
  const uint8_t* DrumElementVoice(int index) const;
  /// Number of kits in the kit note maps.
  int KitCount() const { return static_cast<int>(m_sections[kKitNoteMaps].size() / kMapRowBytes); }

 private:
  std::array<std::span<const uint8_t>, kSectionCount> m_sections{};
  bool m_installed = false;
};

/// The element records of a voice record (one or two).
int ElementCount(const uint8_t* voice);
const uint8_t* Element(const uint8_t* voice, int index);
/// Size of a voice record by its element flags.
size_t VoiceRecordSize(uint8_t flags);
/// Big-endian numbers of the records.
uint32_t Be16(const uint8_t* p);
uint32_t Be24(const uint8_t* p);
/// Little-endian 16-bit entries of the maps.
uint16_t Le16(const uint8_t* p);

}  // namespace voicedata
