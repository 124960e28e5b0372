#pragma once
// CStyleFile: an accompaniment style file in memory. One MIDI track holds the patterns of all
// style sections one after another, each opened by a marker, behind the markers "SFF1" and
// "SInt" (the set-up part); "CASM" chunks behind the track say on which channel each part plays
// and how its notes follow the chords. The reader checks the structure and gives the style's
// name, meter, tempo, sections, name layout and channel map.
//
// Style files come from outside: the file is capped at 16 MiB and every chunk, event, varlen,
// meta and system-exclusive length is bounded by the bytes left; a refusal keeps its reason.

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace arranger {

/// The three orders of section names.
enum StyleLayout : int { kLayoutFourMain = 0, kLayoutTwoMain = 1, kLayoutTwoMainFills = 2 };

/// The section names of a layout, in order.
std::span<const std::string_view> StyleLayoutNames(int layout);

/// One section of the track.
struct StyleSection {
  std::uint32_t offset = 0; // just behind the section's marker event
  std::uint32_t length = 0; // ticks of the song resolution, whole measures
  std::string name;
};

/// Destination of a source channel without part.
inline constexpr std::uint8_t kNoPart = 16;
/// The largest style file read.
inline constexpr std::size_t kMaxStyleFileBytes = 16u << 20;
/// Offset of the track chunk.
inline constexpr std::uint32_t kStyleTrackChunkOffset = 14;

class CStyleFile {
 public:
  CStyleFile();
  CStyleFile(const CStyleFile&) = delete;
  CStyleFile& operator=(const CStyleFile&) = delete;
  ~CStyleFile();

  /// Reads the file at `path`, times converted to `resolution` ticks per quarter note. Keeps
  /// the path even on failure. [UI thread]
  bool Load(const std::string& path, std::uint32_t resolution);
  /// The same steps over bytes already read (a scrambled file is unscrambled in place).
  bool LoadBytes(std::vector<std::uint8_t> bytes, std::uint32_t resolution);

  /// Why the last load failed ("expected 'MTrk' at offset 14"); empty after a success.
  const std::string& GetError() const { return m_error; }

  /// Name of section `index`; empty when out of range.
  std::string GetSectionName(int index) const;
  /// Length of section `index` in ticks; 0 when out of range.
  std::uint32_t GetSectionClock(int index) const;
  /// How many section names contain "Main".
  int CountMainSections() const;
  int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
  const std::vector<StyleSection>& GetSections() const { return m_sections; }

  const std::string& GetPath() const { return m_path; }
  const std::string& GetStyleName() const { return m_styleName; }
  std::uint8_t GetNumerator() const { return m_numerator; }
  std::uint8_t GetDenominatorExponent() const { return m_denominatorExponent; }
  const std::array<std::uint8_t, 3>& GetTempo() const { return m_tempo; }
  int GetLayout() const { return m_layout; }
  const std::array<std::uint8_t, 16>& GetChannelMap() const { return m_channelMap; }
  std::uint32_t GetDivision() const { return m_division; }
  std::uint32_t GetSetupOffset() const { return m_setupOffset; }
  /// Just behind the track's events.
  std::uint32_t GetTrackEnd() const { return kStyleTrackChunkOffset + 8 + m_trackLength; }
  /// The whole file (unscrambled).
  std::span<const std::uint8_t> GetBuffer() const { return m_buffer; }

 private:
  bool Parse(std::uint32_t resolution);
  bool ParseHeader();
  bool ReadTrack(std::uint32_t resolution);
  void ReadChannelMap();
  void ClassifyLayout();
  bool Refuse(std::string reason);

  mutable std::mutex m_lock;
  std::vector<std::uint8_t> m_buffer;
  std::string m_path;
  std::string m_error;
  int m_layout = kLayoutFourMain;
  std::uint16_t m_format = 0;
  std::uint16_t m_trackCount = 0;
  std::uint32_t m_division = 960;
  std::uint32_t m_headerLength = 0;
  std::uint32_t m_trackLength = 0;
  std::string m_styleName;
  std::uint8_t m_numerator = 4;
  std::uint8_t m_denominatorExponent = 2;
  std::array<std::uint8_t, 3> m_tempo{0x07, 0xA1, 0x20};
  std::uint32_t m_setupOffset = 0;
  std::array<std::uint8_t, 16> m_channelMap{};
  std::vector<StyleSection> m_sections;
};

} // namespace arranger
