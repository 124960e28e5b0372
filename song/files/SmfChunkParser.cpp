#include "song/files/SmfChunkParser.h"

#include <algorithm>
#include <limits>

namespace songfiles {

std::int32_t TickConverter::Advance(std::uint32_t delta) {
  const std::int64_t scaled = m_remainder + std::int64_t{delta} * 960;
  m_tick = std::min<std::int64_t>(m_tick + scaled / m_resolution,
                                  std::numeric_limits<std::int32_t>::max());
  m_remainder = scaled % m_resolution;
  return static_cast<std::int32_t>(m_tick);
}

namespace {

// Bytes a channel message carries after its status.
int DataBytesOf(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::string At(const char* what, std::uint64_t pos) {
  return std::string(what) + " at offset " + std::to_string(pos);
}

} // namespace

bool ParseSmfChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                   std::vector<SmfEvent>& out, std::string& error) {
  const std::size_t stop = static_cast<std::size_t>(std::min<std::uint64_t>(end, file.size()));
  // Only the chunk's bytes are visible, so that no length reaches past it.
  const Bytes chunk = file.first(stop);
  std::size_t pos = static_cast<std::size_t>(std::min<std::uint64_t>(begin, stop));
  TickConverter ticks(resolution);
  std::uint8_t running = 0;
  while (pos < stop) {
    std::uint32_t delta = 0;
    if (!ReadVarLen(chunk, pos, delta) || pos >= stop) return true;
    SmfEvent e;
    e.tick = ticks.Advance(delta);
    const std::uint8_t b = chunk[pos];
    if (b == 0xF0 || b == 0xF7 || b == 0xFF) {
      ++pos;
      e.status = b;
      if (b == 0xFF) {
        if (pos >= stop) return true;
        e.data1 = chunk[pos++];
      }
      std::uint32_t length = 0;
      if (!ReadVarLen(chunk, pos, length) || length > stop - pos) return true;
      e.dataOffset = static_cast<std::uint32_t>(pos);
      e.dataLength = length;
      pos += length;
      if (b == 0xFF && e.data1 == 0x2F) continue;
      out.push_back(e);
      continue;
    }
    if (b & 0x80) {
      running = b;
      ++pos;
    }
    if (running == 0) {
      error = At("data byte without a running status", pos);
      return false;
    }
    if (running >= 0xF0) {
      error = At("unsupported status byte", pos - 1);
      return false;
    }
    const int count = DataBytesOf(running);
    if (stop - pos < static_cast<std::size_t>(count)) return true;
    e.status = running;
    e.data1 = chunk[pos];
    if (count == 2) e.data2 = chunk[pos + 1];
    pos += count;
    out.push_back(e);
  }
  return true;
}

} // namespace songfiles
