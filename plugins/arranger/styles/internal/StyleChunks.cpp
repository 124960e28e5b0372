#include "plugins/arranger/styles/internal/StyleChunks.h"

#include "plugins/arranger/styles/internal/StyleTrackWalker.h"

namespace arranger {

namespace {

/// Reads the chunk header `id` at *at inside `end`: its data offset and length, bounded by
/// `end`. Advances *at behind the chunk.
bool ReadChunk(std::span<const std::uint8_t> file, std::uint32_t* at, std::uint32_t end, const char* id,
               std::uint32_t* dataOffset, std::uint32_t* length) {
  if (end > file.size() || *at > end || end - *at < 8 || !HasChunkId(file, *at, end, id)) return false;
  *length = ReadBigEndian(file, *at + 4, 4);
  *dataOffset = *at + 8;
  if (*length > end - *dataOffset) return false;
  *at = *dataOffset + *length;
  return true;
}

} // namespace

StyleSegmentWalker::StyleSegmentWalker(std::span<const std::uint8_t> file, std::uint32_t trackEnd)
    : m_file(file), m_casmAt(trackEnd) {}

bool StyleSegmentWalker::Next(StyleSegment* segment) {
  const auto fileEnd = static_cast<std::uint32_t>(m_file.size());
  while (true) {
    if (m_casmEnd == 0) {
      std::uint32_t data = 0;
      std::uint32_t length = 0;
      if (!ReadChunk(m_file, &m_casmAt, fileEnd, "CASM", &data, &length)) return false;
      m_segmentAt = data;
      m_casmEnd = data + length;
    }
    if (m_segmentAt >= m_casmEnd) {
      m_casmEnd = 0;
      continue;
    }
    std::uint32_t data = 0;
    std::uint32_t length = 0;
    if (!ReadChunk(m_file, &m_segmentAt, m_casmEnd, "CSEG", &data, &length)) return false;
    const std::uint32_t segmentEnd = data + length;
    std::uint32_t at = data;
    std::uint32_t sdec = 0;
    std::uint32_t sdecLength = 0;
    if (!ReadChunk(m_file, &at, segmentEnd, "Sdec", &sdec, &sdecLength)) return false;
    segment->sections = std::string_view(reinterpret_cast<const char*>(m_file.data()) + sdec, sdecLength);
    segment->tablesBegin = at;
    segment->tablesEnd = segmentEnd;
    return true;
  }
}

bool NextPartChunk(std::span<const std::uint8_t> file, std::uint32_t* at, std::uint32_t end,
                   StylePartChunk* chunk) {
  return *at < end && ReadChunk(file, at, end, "Ctab", &chunk->offset, &chunk->length);
}

bool SegmentServes(std::string_view sections, std::string_view name) {
  while (true) {
    const std::size_t comma = sections.find(',');
    if (sections.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) return false;
    sections.remove_prefix(comma + 1);
  }
}

} // namespace arranger
