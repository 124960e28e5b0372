/*
 * Plays a built-in sample table through the wave clip interface. Open wraps the table in an
 * in-memory wave file so that the base class can set itself up from a normal header, then points
 * m_table and m_read at the table. Seek and ReadData work on those pointers alone, keeping m_read
 * equal to m_table + m_position, and Close clears them so that both refuse.
 */
#include "engine/audio/CClickWaveFile.h"

#include "audiofiles/WaveFormat.h"

#include <cstring>
#include <vector>

namespace audioengine {

namespace {

// Writes the low byte first, as wave files require, whatever the host's byte order: 0x01020304
// becomes 04 03 02 01.
void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

/// The table as a 16-bit mono 44100 Hz wave file: what the base class parses to learn the
/// clip's format. Reads and seeks then go to the table itself.
std::unique_ptr<audiofiles::AudioFile> TableStream(std::span<const std::int16_t> table) {
  constexpr std::size_t kHeader = 44;
  const auto data = static_cast<std::uint32_t>(table.size() * 2);
  std::vector<std::uint8_t> bytes(kHeader + data);
  std::uint8_t* h = bytes.data();
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk header: 1632 samples give 3264 data bytes, a
  // size field of 3300 and 3308 bytes in all.
  PutU32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, audiofiles::kWaveFormatPcm);
  PutU16(h + 22, 1);
  PutU32(h + 24, 44100);
  PutU32(h + 28, 88200);
  PutU16(h + 32, 2);
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, data);
  for (std::size_t i = 0; i < table.size(); ++i)
    PutU16(h + kHeader + 2 * i, static_cast<std::uint16_t>(table[i]));
  return std::make_unique<audiofiles::MemoryAudioFile>(std::move(bytes));
}

} // namespace

CClickWaveFile::CClickWaveFile(const audiofiles::PlaybackContext& context, std::uint32_t engineRate,
                               std::uint32_t blockLimit, int targetChannels, int converterMode)
    : CWaveFile(context, engineRate, blockLimit, targetChannels, converterMode) {}

bool CClickWaveFile::Open(const std::filesystem::path& name) {
  if (IsOpen()) return false;
  const bool high = name.string() == kClickHigh;
  const auto table = ClickTable(high);
  if (!OpenStream(TableStream(table), name)) return false;
  // Set only after OpenStream succeeds, so a refused open leaves no table selected. The pointer is
  // not owned; the tables stay in place after their first use.
  m_table = table.data();
  m_read = m_table;
  m_length = static_cast<std::int32_t>(table.size());
  m_position = 0;
  return true;
}

void CClickWaveFile::Close() {
  CWaveFile::Close();
  m_table = nullptr;
  m_read = nullptr;
  m_position = 0;
  m_length = 0;
}

bool CClickWaveFile::Seek(std::int64_t bytes, audiofiles::SeekOrigin origin) {
  if (!IsOpen() || !m_table) return false;
  // An odd byte count rounds toward zero, so 7 bytes move 3 samples. In a table of 1632 samples,
  // -200 bytes from the end gives position 1532.
  const std::int64_t samples = bytes / 2;
  std::int64_t target = 0;
  switch (origin) {
    case audiofiles::SeekOrigin::Begin: target = samples; break;
    case audiofiles::SeekOrigin::Current: target = m_position + samples; break;
    case audiofiles::SeekOrigin::End: target = m_length + samples; break;
  }
  if (target < 0 || target > m_length) return false;
  m_position = static_cast<std::int32_t>(target);
  m_read = m_table + m_position;
  return true;
}

bool CClickWaveFile::ReadData(void* buffer, std::size_t bytes, std::size_t& read) {
  read = 0;
  if (!m_read || !buffer) return false;
  const std::size_t n = bytes / 2;
  // All or nothing: at position 1600 of 1632, 64 bytes are read and reach the end exactly, while
  // 100 bytes are refused with read left at 0.
  if (static_cast<std::size_t>(m_position) + n > static_cast<std::size_t>(m_length)) return false;
  std::memcpy(buffer, m_read, n * 2);
  read = n * 2;
  m_read += n;
  m_position += static_cast<std::int32_t>(n);
  return true;
}

} // namespace audioengine
