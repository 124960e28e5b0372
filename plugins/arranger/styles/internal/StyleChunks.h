#pragma once
// The "CASM" part of a style file behind its track: "CASM" chunks of "CSEG" groups, each an
// "Sdec" list of section names and "Ctab" part tables. Every chunk length is bounded by the
// chunk around it; a missing or overlong chunk ends the walk.

#include <cstdint>
#include <span>
#include <string_view>

namespace arranger {

/// One "CSEG": its "Sdec" text and the byte range of its "Ctab" chunks.
struct StyleSegment {
  std::string_view sections; // the "Sdec" text, names joined by commas
  std::uint32_t tablesBegin = 0;
  std::uint32_t tablesEnd = 0;
};

/// One "Ctab" chunk's data.
struct StylePartChunk {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

/// Walks the segments of the "CASM" chunks from `trackEnd` to the end of `file`.
class StyleSegmentWalker {
 public:
  StyleSegmentWalker(std::span<const std::uint8_t> file, std::uint32_t trackEnd);
  /// The next segment; false at the end or at damage (a wrong ID, a length past its chunk, a
  /// "CSEG" without "Sdec").
  bool Next(StyleSegment* segment);

 private:
  std::span<const std::uint8_t> m_file;
  std::uint32_t m_casmAt;       // the next "CASM"
  std::uint32_t m_segmentAt = 0; // the next "CSEG" inside the current "CASM"
  std::uint32_t m_casmEnd = 0;   // 0 while outside a "CASM"
};

/// The next "Ctab" in [*at, end); advances *at behind it. False at the end or at damage.
bool NextPartChunk(std::span<const std::uint8_t> file, std::uint32_t* at, std::uint32_t end,
                   StylePartChunk* chunk);

/// True when `name` is one of the comma-separated names of `sections` (exact, case-sensitive).
bool SegmentServes(std::string_view sections, std::string_view name);

} // namespace arranger
