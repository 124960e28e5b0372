#pragma once
// PatchIniReader: the header and the voice tree of one device's Patch.ini. The select bytes
// of a patch (bank MSB, bank LSB, program) choose the levels of the tree in the order the
// device's SelectMode gives; each level's section names the next section, and the last level
// names the voice (or, on a drum device, the kit's section, whose note keys name the drums).

#include "devicedb/rigbook/IniSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devicedb {

/// The three bytes of a patch value.
struct PatchBytes {
  std::uint8_t msb = 0;
  std::uint8_t lsb = 0;
  std::uint8_t program = 0;
};

/// One entry of a listed section: the text before the first comma and its number.
struct SectionEntry {
  std::string name;
  int number = 0;
};

class PatchIniReader {
 public:
  /// Reads the header of `source` (a Patch.ini).
  explicit PatchIniReader(IniSource source);

  const std::string& Name() const { return m_name; }
  const std::string& Id() const { return m_id; }
  const std::string& CategoryName() const { return m_category; }
  bool IsDrum() const { return m_isDrum != 0; }
  int SelectMode() const { return m_selectMode; }

  /// Key `number` of `section`, else its Fallback's lookup, else its Default's lookup; ""
  /// when none. A chain that comes back to a section already visited ends there.
  std::string Lookup(const std::string& section, int number) const;

  /// The voice name of a patch (with its comma and icon index), or on a drum device the name
  /// of the kit's section; "" when the patch has no name.
  std::string ResolveVoiceSection(const PatchBytes& patch) const;

  /// The name of drum key `key` in the kit that `patch` selects; "".
  std::string DrumKeyName(const PatchBytes& patch, int key) const;

  /// The entries of `section` from its FirstEntry to its LastEntry (no Fallback, no Default).
  std::vector<SectionEntry> ListSection(const std::string& section) const;

  /// The entries at select level 0..2 of the tree for the current patch; none beyond.
  std::vector<SectionEntry> ListLevel(int level, const PatchBytes& patch) const;

  /// The patch bytes in select order (as many as the mode selects, at most three).
  std::vector<std::uint8_t> SelectBytes(const PatchBytes& patch) const;

  /// `patch` with `number` stored in the byte that level `level` selects; unchanged for a
  /// level beyond the mode's select bytes.
  PatchBytes SetSelectByte(int level, PatchBytes patch, std::uint8_t number) const;

 private:
  enum class Byte { Msb, Lsb, Program };
  /// The bytes the mode selects, in order.
  std::vector<Byte> Order() const;
  /// The order with a drum device's extra level: the first byte the mode leaves unused.
  std::vector<Byte> LookupOrder() const;
  static std::uint8_t Get(const PatchBytes& patch, Byte which);
  std::string LookupIn(const std::string& section, int number,
                       std::vector<std::pair<std::string, int>>& visited) const;

  IniSource m_source;
  std::string m_name;
  std::string m_id;
  std::string m_category;
  int m_isDrum = 0;
  int m_selectMode = 0;
};

} // namespace devicedb
