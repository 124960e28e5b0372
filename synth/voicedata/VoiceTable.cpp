/*
 * Validates the bytes of a voice table and then resolves lookups in them through spans, without
 * copying. Check splits the table into sections and runs TableCheck, which follows the same
 * offsets the lookups later follow: map entry to voice record, element, key-split list and wave
 * range, or kit note to drum record. Install repeats only the split, so Check has to pass on the
 * same bytes first. FindVoice then turns mode, bank and program into a voice record, and
 * FindKeyZone picks the key-split record for one of its elements; neither tests offsets again.
 */
#include "synth/voicedata/VoiceTable.h"

#include <cstring>

namespace voicedata {

uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be24(const uint8_t* p) { return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Bit 0 is not looked at: a record counts as having at least one element, so it takes 4 + 80 = 84
// bytes, or 4 + 160 = 164 with bit 1 set. ElementCount must keep the same rule, since CheckVoice
// sizes a record with this function and walks it with that one.
size_t VoiceRecordSize(uint8_t flags) {
  return kVoiceHeadSize + ((flags & kHasElement1) != 0 ? 2 : 1) * kElementSize;
}

int ElementCount(const uint8_t* voice) { return (voice[1] & kHasElement1) != 0 ? 2 : 1; }

const uint8_t* Element(const uint8_t* voice, int index) {
  return voice + kVoiceHeadSize + static_cast<size_t>(index) * kElementSize;
}

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

using Sections = std::array<std::span<const uint8_t>, kSectionCount>;

// Splits the table into its sections; false when the sizes do not add up to the file.
bool SplitSections(std::span<const uint8_t> table, Sections& out) {
  if (table.size() < kHeaderSize) return false;
  // 64 bits wide, so adding up 32-bit sizes cannot wrap around and pass the bound test below.
  uint64_t pos = kHeaderSize;
  for (int i = 0; i < kSectionCount; ++i) {
    const uint32_t size = Le32(table.data() + kSizesOffset + 4 * i);
    if (pos + size > table.size()) return false;
    out[i] = size != 0 ? table.subspan(pos, size) : std::span<const uint8_t>();
    pos += size;
  }
  // Bytes left over after the last section fail the table too.
  return pos == table.size();
}

// An absent section reads as zeros. For a present one the index is not tested, so callers keep it
// below the section's size.
int SectionByte(const Sections& s, int section, int index) {
  return s[section].empty() ? 0 : s[section][index];
}

// Walks the checks of one table; each stops at the first fault it finds.
class TableCheck {
 public:
  TableCheck(const Sections& s, size_t waveBytes) : m_s(s), m_waveBytes(waveBytes) {}

  std::string Run() {
    // The size checks come first because later steps rely on them: CheckRowNumbers reads bytes 0
    // to 127 of a present section, and CheckKits reads whole 16-bit entries. An empty map section
    // is accepted.
    for (int n : {kCompatKitMap, kNativeKitMap, kSfxKitMap, kKit120Map, kCompatRowByMsb,
                  kBankClassByMsb, kRowByLsb, kRowByLsb121}) {
      if (!m_s[n].empty() && m_s[n].size() != kRowBytes) return "map section of wrong size";
    }
    for (int n : {kKitNoteMaps, kCompatVoiceMap, kNativeVoiceMap}) {
      if (m_s[n].size() % kMapRowBytes != 0) return "row section of wrong size";
    }
    // Native row 0 is where FindVoice ends up when no other row is chosen, so at least one row
    // must exist.
    if (m_s[kNativeVoiceMap].empty()) return "no native voice map";
    if (m_s[kDrumInstruments].size() % kDrumRecordSize != 0) return "drum records misaligned";
    if (m_s[kDrumElementVoices].size() % 2 != 0 || m_s[kKeySplitIndex].size() % 2 != 0) {
      return "offset section of odd size";
    }
    if (m_s[kKeySplits].size() % kKeySplitSize != 0) return "key-split records misaligned";
    if (std::string e = CheckRowNumbers(); !e.empty()) return e;
    if (std::string e = CheckVoiceMap(kNativeVoiceMap); !e.empty()) return e;
    if (std::string e = CheckVoiceMap(kCompatVoiceMap); !e.empty()) return e;
    if (std::string e = CheckKits(); !e.empty()) return e;
    return {};
  }

 private:
  size_t Rows(int section) const { return m_s[section].size() / kMapRowBytes; }

  std::string CheckRowNumbers() const {
    const size_t native = Rows(kNativeVoiceMap);
    for (int i = 0; i < 128; ++i) {
      const int cls = SectionByte(m_s, kBankClassByMsb, i);
      // Class 1 is exempt from the row test because FindVoice takes it as "let the LSB pick the
      // row"; any other class is itself the row number.
      if (cls != 1 && static_cast<size_t>(cls) >= native) return "bank class names no row";
      if (static_cast<size_t>(SectionByte(m_s, kRowByLsb, i)) >= native ||
          static_cast<size_t>(SectionByte(m_s, kRowByLsb121, i)) >= native) {
        return "bank LSB names no row";
      }
      const int compat = SectionByte(m_s, kCompatRowByMsb, i);
      // 255 names no compatibility row, as FindVoice then stays on native row 0. It treats an
      // absent section the same way, so the 0 that SectionByte gives for one must not be tested as
      // a row.
      if (compat != 255 && static_cast<size_t>(compat) >= Rows(kCompatVoiceMap) &&
          !m_s[kCompatRowByMsb].empty()) {
        return "compatibility row missing";
      }
    }
    return {};
  }

  std::string CheckVoiceMap(int section) const {
    const auto map = m_s[section];
    for (size_t i = 0; i + 1 < map.size(); i += 2) {
      const int16_t e = static_cast<int16_t>(Le16(map.data() + i));
      const int target = e >= 0 ? kVoices : kMoreVoices;
      // Entries count in 2-byte units, which lets 16 bits reach two sections of up to 64 KiB of
      // start offsets. Entry 42 is byte 84 of kVoices, right after a first one-element record;
      // entry -32768 is byte 0 of kMoreVoices and -1 is byte 65534.
      const size_t offset = e >= 0 ? 2u * static_cast<size_t>(e) : 2u * (e + 32768u);
      if (std::string err = CheckVoice(target, offset); !err.empty()) return err;
    }
    return {};
  }

  std::string CheckVoice(int section, size_t offset) const {
    const auto voices = m_s[section];
    // The head must fit before its flag byte is read, and only that byte tells how long the whole
    // record is.
    if (offset + kVoiceHeadSize > voices.size()) return "voice entry outside its section";
    const uint8_t* voice = voices.data() + offset;
    if (offset + VoiceRecordSize(voice[1]) > voices.size()) return "voice record cut short";
    for (int i = 0; i < ElementCount(voice); ++i) {
      if (std::string e = CheckElement(Element(voice, i)); !e.empty()) return e;
    }
    return {};
  }

  std::string CheckElement(const uint8_t* element) const {
    const size_t index = element[elem::kSplitLow] | (size_t{element[elem::kSplitHigh]} << 8);
    if (2 * index + 2 > m_s[kKeySplitIndex].size()) return "key-split index outside its section";
    const size_t start = Le16(m_s[kKeySplitIndex].data() + 2 * index);
    const auto splits = m_s[kKeySplits];
    if (start % kKeySplitSize != 0) return "key-split list misaligned";
    // Walks to the record flagged as last. A list without that flag ends in an error at the
    // section's end, which is what lets FindKeyZone follow the flag alone.
    for (size_t pos = start;; pos += kKeySplitSize) {
      if (pos + kKeySplitSize > splits.size()) return "key-split chain runs off its section";
      const uint8_t* split = splits.data() + pos;
      if (!WaveFits(Be24(split + wave::kLoopStart), Be24(split + wave::kLoopLength),
                    Be24(split + wave::kAddress), split[wave::kFormat])) {
        return "wave outside the wave data";
      }
      if ((split[kSplitHighKey] & kSplitLast) != 0) break;
    }
    return {};
  }

  // The address points at the loop start, so the wave reaches back from it as well as forward.
  // With 16-bit samples, address 1000, loop start 400 and loop length 100, it needs 800 bytes
  // before the address and ends at 1000 + 101 * 2 = 1202, which waveBytes must cover.
  bool WaveFits(uint64_t loopStart, uint64_t loopLength, uint64_t address, uint8_t format) const {
    if (loopStart > kMaxLoopPart || loopLength > kMaxLoopPart) return false;
    const uint64_t bytes = (format & 0xC0) == kFormat8Bit ? 1 : 2;
    // From the first sample to the guard sample after the loop's (or the wave's) end.
    return address >= loopStart * bytes && address + (loopLength + 1) * bytes <= m_waveBytes;
  }

  std::string CheckKits() const {
    const int kits = static_cast<int>(Rows(kKitNoteMaps));
    for (int n : {kCompatKitMap, kNativeKitMap, kSfxKitMap, kKit120Map}) {
      for (size_t i = 0; i < m_s[n].size(); ++i) {
        // Kit numbers of 128 and above are refused however many kits there are.
        if (static_cast<int8_t>(m_s[n][i]) < 0 || m_s[n][i] >= kits) return "kit missing";
      }
    }
    const auto notes = m_s[kKitNoteMaps];
    for (size_t i = 0; i < notes.size(); i += 2) {
      const uint16_t offset = Le16(notes.data() + i);
      if (offset == kNoInstrument) continue;
      if (offset % kDrumRecordSize != 0 ||
          offset + kDrumRecordSize > m_s[kDrumInstruments].size()) {
        return "drum instrument outside its section";
      }
      if (std::string e = CheckDrum(m_s[kDrumInstruments].data() + offset); !e.empty()) return e;
    }
    return {};
  }

  std::string CheckDrum(const uint8_t* record) const {
    // Any negative index means the drum plays the wave in its own record, whose loop fields are 16
    // bits wide here, not 24 as in a key split. Otherwise the index leads through
    // kDrumElementVoices to a record in kVoices, checked like a melodic voice.
    const int16_t index = static_cast<int16_t>(Le16(record + drum::kElementIndex));
    if (index < 0) {
      return WaveFits(Be16(record + drum::kLoopStart), Be16(record + drum::kLoopLength),
                      Be24(record + drum::kAddress), record[drum::kFormat])
                 ? std::string()
                 : "drum wave outside the wave data";
    }
    if (2u * index + 2 > m_s[kDrumElementVoices].size()) return "drum element index outside";
    return CheckVoice(kVoices, Le16(m_s[kDrumElementVoices].data() + 2 * index));
  }

  // Held by reference, so the sections must outlive the check; VoiceTable::Check keeps them in a
  // local.
  const Sections& m_s;
  size_t m_waveBytes;
};

// Bank LSB and programs that fall back to LSB 0 under the reduced voice map.
struct ReducedPair {
  uint8_t lsb;
  uint8_t first;
  uint8_t last;
};
// Program ranges are inclusive: {16, 24, 25} covers programs 24 and 25 of LSB 16. An LSB may
// appear several times, and the scan does not depend on the order.
constexpr ReducedPair kReducedPairs[] = {
    {8, 102, 102}, {12, 62, 62}, {14, 102, 102}, {16, 24, 25}, {16, 52, 52}, {16, 56, 56},
    {16, 58, 58}, {16, 89, 89}, {17, 56, 56}, {17, 89, 89}, {18, 0, 0}, {18, 4, 4},
    {18, 26, 26}, {18, 38, 38}, {18, 89, 89}, {20, 38, 38}, {20, 95, 95}, {24, 38, 38},
    {24, 48, 48}, {24, 62, 62}, {24, 81, 81}, {24, 85, 85}, {25, 6, 6}, {25, 24, 24},
    {25, 81, 81}, {27, 7, 7}, {27, 33, 33}, {27, 36, 36}, {27, 50, 50}, {27, 62, 62},
    {27, 95, 95}, {32, 5, 5}, {32, 21, 21}, {32, 39, 39}, {32, 62, 62}, {33, 5, 5}, {34, 5, 5},
    {35, 38, 38}, {36, 16, 16}, {38, 16, 16}, {40, 2, 2}, {40, 4, 5}, {40, 39, 39},
    {40, 61, 61}, {40, 63, 63}, {40, 81, 81}, {41, 2, 2}, {41, 61, 61}, {41, 66, 66},
    {41, 81, 81}, {42, 5, 5}, {42, 61, 61}, {43, 28, 28}, {43, 65, 65}, {45, 4, 5},
    {45, 11, 11}, {45, 62, 63}, {45, 81, 81}, {45, 96, 96}, {64, 4, 4}, {64, 7, 7},
    {64, 38, 39}, {64, 49, 50}, {64, 62, 63}, {64, 66, 66}, {64, 83, 83}, {64, 85, 85},
    {64, 89, 93}, {64, 95, 98}, {64, 100, 100}, {64, 102, 103}, {64, 111, 111}, {65, 7, 7},
    {65, 38, 38}, {65, 49, 50}, {65, 84, 84}, {65, 89, 90}, {65, 92, 93}, {65, 102, 102},
    {66, 38, 38}, {66, 90, 90}, {66, 95, 95}, {66, 98, 98}, {66, 101, 102}, {67, 90, 91},
    {67, 98, 99}, {67, 102, 102}, {68, 98, 98}, {68, 102, 102}, {69, 98, 98}, {69, 102, 102},
    {96, 35, 35}, {96, 38, 38}, {96, 100, 100}, {96, 104, 104}, {96, 111, 111}, {97, 35, 35},
    {97, 111, 111}, {101, 112, 112},
};

bool FallsBackUnderReducedMap(int lsb, int program) {
  for (const ReducedPair& p : kReducedPairs) {
    if (p.lsb == lsb && program >= p.first && program <= p.last) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> VoiceTable::WaveFileName(std::span<const uint8_t> table) {
  if (table.size() < kHeaderSize) return std::nullopt;
  const char* name = reinterpret_cast<const char*>(table.data() + kWaveNameOffset);
  const size_t length = strnlen(name, kWaveNameSize);
  // A length of 16 means no terminating zero was found in the field, so a valid name has 1 to 15
  // characters.
  if (length == 0 || length == kWaveNameSize) return std::nullopt;
  std::string result(name, length);
  if (result == "." || result == ".." || result.find('/') != std::string::npos ||
      result.find('\\') != std::string::npos) {
    return std::nullopt;
  }
  return result;
}

std::string VoiceTable::Check(std::span<const uint8_t> table, size_t waveBytes) {
  Sections s;
  if (!SplitSections(table, s)) return "section sizes do not match the file";
  if (!WaveFileName(table)) return "wave file name is not a plain name";
  return TableCheck(s, waveBytes).Run();
}

void VoiceTable::Install(std::span<const uint8_t> table) {
  // A failed split leaves the table not installed, and FindVoice then returns null.
  m_installed = SplitSections(table, m_sections);
}

int VoiceTable::MapByte(int section, int index) const {
  // The mask keeps the index inside the 128 bytes that Check requires of a present map.
  return SectionByte(m_sections, section, index & 127);
}

const uint8_t* VoiceTable::FindVoice(LookupMode mode, int msb, int lsb, int program) const {
  if (!m_installed) return nullptr;
  msb &= 127;
  lsb &= 127;
  program &= 127;
  int section = kNativeVoiceMap;
  int row = 0;
  if (mode.compatibility) {
    // In compatibility mode the native bank maps are not consulted: a bank with no row of its own
    // uses native row 0, whatever the LSB.
    const int r = m_sections[kCompatRowByMsb].empty() ? 255 : MapByte(kCompatRowByMsb, msb);
    if (r != 255) {
      section = kCompatVoiceMap;
      row = r;
    }
  } else if (msb == 121) {
    row = mode.reducedMap ? 0 : MapByte(kRowByLsb121, lsb);
  } else {
    const int cls = MapByte(kBankClassByMsb, msb);
    if (cls == 1) {
      // The fallback is decided per program. Under the reduced map, LSB 18 with program 4 is
      // listed and takes the row of LSB 0, while program 5 keeps the row of LSB 18.
      row = mode.reducedMap && FallsBackUnderReducedMap(lsb, program) ? MapByte(kRowByLsb, 0)
                                                                     : MapByte(kRowByLsb, lsb);
    } else {
      row = cls;
    }
  }
  const auto map = m_sections[section];
  // Must decode the entry exactly as CheckVoiceMap does, or the offsets used here are not the ones
  // that were checked.
  const int16_t e = static_cast<int16_t>(Le16(map.data() + row * kMapRowBytes + 2 * program));
  return e >= 0 ? m_sections[kVoices].data() + 2 * static_cast<size_t>(e)
                : m_sections[kMoreVoices].data() + 2 * (e + 32768u);
}

const uint8_t* VoiceTable::FindKeyZone(const uint8_t* element, int key) const {
  const size_t index = element[elem::kSplitLow] | (size_t{element[elem::kSplitHigh]} << 8);
  const uint8_t* split =
      m_sections[kKeySplits].data() + Le16(m_sections[kKeySplitIndex].data() + 2 * index);
  // Stops at the first zone whose highest key reaches the key. With zones ending at 59 and 127,
  // key 60 skips the first and takes the second. A key above the last zone's limit still gets that
  // last record, so the result is never null.
  while ((split[kSplitHighKey] & 0x7F) < key && (split[kSplitHighKey] & kSplitLast) == 0) {
    split += kKeySplitSize;
  }
  return split;
}

const uint8_t* VoiceTable::DrumInstrument(int kit, int key) const {
  // Covers a table without kits as well, where KitCount is 0 and any kit number gives null.
  if (kit < 0 || kit >= KitCount()) return nullptr;
  const uint16_t offset =
      Le16(m_sections[kKitNoteMaps].data() + kit * kMapRowBytes + 2 * (key & 127));
  return offset == kNoInstrument ? nullptr : m_sections[kDrumInstruments].data() + offset;
}

const uint8_t* VoiceTable::DrumElementVoice(int index) const {
  // The negative index of a drum that plays its own wave ends here as null, so the record's
  // element index can be passed in unfiltered.
  if (index < 0 || 2u * index + 2 > m_sections[kDrumElementVoices].size()) return nullptr;
  return m_sections[kVoices].data() + Le16(m_sections[kDrumElementVoices].data() + 2 * index);
}

}  // namespace voicedata
