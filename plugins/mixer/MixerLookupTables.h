#pragma once
// The mixer's constant tables: the fonts of the resource languages and the decibel scales of
// the faders and of MIDI volume.
#include <array>
#include <cstdint>

namespace mixer {

/// Character set, code page and face name of each language code of the resource strings.
class CLanguageFontTable {
 public:
  struct Entry {
    const char* code;
    std::uint8_t charset;
    std::uint32_t codePage;
    const char* faceName;
  };
  virtual ~CLanguageFontTable() = default;

  int GetCount() const;
  const Entry& GetEntry(int index) const;
  const char* GetCode(int index) const { return GetEntry(index).code; }
  std::uint8_t GetCharset(int index) const { return GetEntry(index).charset; }
  std::uint32_t GetCodePage(int index) const { return GetEntry(index).codePage; }
  const char* GetFaceName(int index) const { return GetEntry(index).faceName; }
  /// The row whose code equals `code` exactly (case-sensitive); -1 when none.
  int Find(const char* code) const;
  /// By code; null or 0 for a code not listed.
  const Entry* GetEntryOf(const char* code) const;
  std::uint8_t GetCharsetOf(const char* code) const;
  std::uint32_t GetCodePageOf(const char* code) const;
  const char* GetFaceNameOf(const char* code) const;
};

/// Decibels of the fader values and of MIDI volume values 0..127, and back.
class CVolumeScale {
 public:
  using Table = std::array<float, 128>;
  virtual ~CVolumeScale() = default;

  float FaderToDb(int value) const { return GetFaderTable()[static_cast<std::size_t>(value)]; }
  const Table& GetFaderTable() const;
  float VolumeToDb(int value) const { return GetVolumeTable()[static_cast<std::size_t>(value)]; }
  const Table& GetVolumeTable() const;
  /// The nearest MIDI volume of `db`; a tie goes to the higher value.
  int DbToVolume(double db) const;
};

}  // namespace mixer
