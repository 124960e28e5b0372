#include "plugins/arranger/styles/internal/StyleTrackWalker.h"

#include <algorithm>
#include <cstring>

namespace arranger {

namespace {

/// Data bytes of a channel message kind.
std::uint32_t ChannelDataBytes(std::uint8_t kind) { return kind == 0xC0 || kind == 0xD0 ? 1 : 2; }

} // namespace

StyleTrackWalker::StyleTrackWalker(std::span<const std::uint8_t> file, std::uint32_t begin,
                                   std::uint32_t end, bool runningStatus)
    : m_file(file),
      m_at(begin),
      m_end(static_cast<std::uint32_t>(std::min<std::size_t>(end, file.size()))),
      m_runningStatusAllowed(runningStatus) {}

WalkStep StyleTrackWalker::Fail(const char* what, std::uint32_t offset) {
  m_error = std::string(what) + " at offset " + std::to_string(offset);
  m_at = m_end;
  return WalkStep::Error;
}

bool StyleTrackWalker::ReadVarlen(std::uint32_t* value) {
  *value = 0;
  for (int i = 0; i < 4; ++i) {
    if (m_at >= m_end) return false;
    const std::uint8_t byte = m_file[m_at++];
    *value = (*value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return false; // a fifth continuation byte: no valid varlen
}

WalkStep StyleTrackWalker::Next(StyleEvent* event) {
  if (m_at >= m_end) return WalkStep::End;
  const std::uint32_t start = m_at;
  if (!ReadVarlen(&event->delta)) return Fail("varlen past the end", start);
  if (m_at >= m_end) return Fail("event past the end", start);
  const std::uint32_t statusAt = m_at;
  std::uint8_t status = m_file[m_at];
  if (status < 0x80) {
    if (!m_runningStatusAllowed || !m_runningStatus) return Fail("data byte without a status", statusAt);
    status = m_runningStatus;
  } else {
    ++m_at;
  }
  event->status = status;
  event->metaType = 0;
  if (status < 0xF0) {
    m_runningStatus = status;
    event->dataOffset = m_at;
    event->dataLength = ChannelDataBytes(status & 0xF0);
    if (m_end - m_at < event->dataLength) return Fail("event past the end", statusAt);
  } else if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
    if (status == 0xFF) {
      if (m_at >= m_end) return Fail("event past the end", statusAt);
      event->metaType = m_file[m_at++];
    }
    const std::uint32_t lengthAt = m_at;
    if (!ReadVarlen(&event->dataLength)) return Fail("varlen past the end", lengthAt);
    event->dataOffset = m_at;
    if (m_end - m_at < event->dataLength) return Fail("event past the end", statusAt);
  } else {
    return Fail("undefined status", statusAt);
  }
  m_at = event->dataOffset + event->dataLength;
  event->nextOffset = m_at;
  return WalkStep::Event;
}

std::uint32_t ReadBigEndian(std::span<const std::uint8_t> file, std::uint32_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | file[at + i];
  return value;
}

bool HasChunkId(std::span<const std::uint8_t> file, std::uint32_t at, std::uint32_t end, const char* id) {
  return end >= 4 && at <= end - 4 && end <= file.size() && std::memcmp(file.data() + at, id, 4) == 0;
}

} // namespace arranger
