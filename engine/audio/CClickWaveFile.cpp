#include "engine/audio/CClickWaveFile.h"

#include "engine/audiofiles/WaveFormat.h"

#include <cstring>
#include <vector>

namespace audioengine {

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutId(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

/// The table as a 16-bit mono 44100 Hz wave file: what the base class parses to learn the
/// clip's format. Reads and seeks then go to the table itself.
std::unique_ptr<audiofiles::AudioFile> TableStream(std::span<const std::int16_t> table) {
  std::vector<std::uint8_t> bytes;
  const auto data = static_cast<std::uint32_t>(table.size() * 2);
  bytes.reserve(44 + data);
  PutId(bytes, "RIFF");
  PutU32(bytes, 36 + data);
  PutId(bytes, "WAVE");
  PutId(bytes, "fmt ");
  PutU32(bytes, 16);
  PutU16(bytes, audiofiles::kWaveFormatPcm);
  PutU16(bytes, 1);
  PutU32(bytes, 44100);
  PutU32(bytes, 88200);
  PutU16(bytes, 2);
  PutU16(bytes, 16);
  PutId(bytes, "data");
  PutU32(bytes, data);
  for (const std::int16_t sample : table) PutU16(bytes, static_cast<std::uint16_t>(sample));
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
  if (static_cast<std::size_t>(m_position) + n > static_cast<std::size_t>(m_length)) return false;
  std::memcpy(buffer, m_read, n * 2);
  read = n * 2;
  m_read += n;
  m_position += static_cast<std::int32_t>(n);
  return true;
}

} // namespace audioengine
