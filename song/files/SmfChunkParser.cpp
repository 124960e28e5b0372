/*
 * Rescales file deltas to song ticks and offers the streaming decoder in a form that collects its
 * events in a vector.
 */
#include "song/files/SmfChunkParser.h"

#include <algorithm>
#include <limits>

namespace songfiles {

std::int32_t TickConverter::Advance(std::uint32_t delta) {
  // At resolution 1024, a first delta of 1 gives 0 ticks and remainder 960; a second gives 1920 /
  // 1024 = 1 tick and remainder 896.
  const std::int64_t scaled = m_remainder + std::int64_t{delta} * 960;
  m_tick = std::min<std::int64_t>(m_tick + scaled / m_resolution,
                                  std::numeric_limits<std::int32_t>::max());
  m_remainder = scaled % m_resolution;
  return static_cast<std::int32_t>(m_tick);
}

std::string detail::ChunkFault(const char* what, std::uint64_t pos) {
  return std::string(what) + " at offset " + std::to_string(pos);
}

bool ParseSmfChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                   std::vector<SmfEvent>& out, std::string& error) {
  return DecodeSmfChunk(file, begin, end, resolution, [&out](const SmfEvent& e) { out.push_back(e); },
                        error);
}

} // namespace songfiles
