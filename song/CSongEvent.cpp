#include "song/CSongEvent.h"

#include "player/TaskMemory.h"
#include "song/EventKinds.h"

#include <cstring>
#include <cwchar>
#include <new>

namespace song {

CSongEvent::~CSongEvent() { FreeLongData(); }

std::unique_ptr<CSongEvent> NewSongEvent() {
  return std::unique_ptr<CSongEvent>(new (std::nothrow) CSongEvent);
}

void CSongEvent::FreeLongData() {
  if (m_data.longData) {
    if (m_data.type == MPWAVE && m_data.longSize >= sizeof(SongWaveRecord)) {
      SongWaveRecord wave;
      std::memcpy(&wave, m_data.longData, sizeof wave);
      player::TaskFree(wave.path);
    }
    delete[] m_data.longData;
  }
  m_data.longData = nullptr;
  m_data.longSize = 0;
}

bool CSongEvent::AllocLongData(std::uint32_t size) {
  FreeLongData();
  auto* buffer = new (std::nothrow) std::uint8_t[size ? size : 1];
  if (!buffer) return false;
  m_data.longData = buffer;
  m_data.longSize = size;
  return true;
}

bool CSongEvent::SetData(const SongEventData& src, bool withExtension) {
  if (IsShortType(src.type)) {
    FreeLongData();
    const SongEventExtension ext = m_data.ext;
    m_data = src;
    m_data.ext = ext;
    // A short record never carries long data; a pointer left in one belongs to someone else.
    m_data.longSize = 0;
    m_data.longData = nullptr;
  } else if (IsLongType(src.type)) {
    if (!AllocLongData(src.longSize)) return false;
    if (src.longSize) std::memcpy(m_data.longData, src.longData, src.longSize);
    m_data.time = src.time;
    m_data.channel = src.channel;
    m_data.type = src.type;
  } else if (src.type == MPWAVE) {
    if (!src.longData || src.longSize < sizeof(SongWaveRecord)) return false;
    SongWaveRecord wave;
    std::memcpy(&wave, src.longData, sizeof wave);
    if (wave.path && !(wave.path = player::TaskStrDup(wave.path))) {
      FreeLongData();
      return false;
    }
    if (!AllocLongData(src.longSize)) {
      player::TaskFree(wave.path);
      return false;
    }
    std::memcpy(m_data.longData, src.longData, src.longSize);
    std::memcpy(m_data.longData, &wave, sizeof wave);
    m_data.type = MPWAVE;
  } else {
    return false;
  }
  if (withExtension) m_data.ext = src.ext;
  return true;
}

std::int32_t CSongEvent::GetDuration() const {
  if (m_data.type == MPNOTE_ON) return m_data.length;
  if (IsLongSeqEvent(m_data)) {
    const std::uint8_t* d = m_data.longData;
    return static_cast<std::int32_t>(std::uint32_t{d[4]} | (std::uint32_t{d[5]} << 8) |
                                     (std::uint32_t{d[6]} << 16) | (std::uint32_t{d[7]} << 24));
  }
  return 0;
}

const SongWaveRecord* CSongEvent::Wave() const {
  if (m_data.type != MPWAVE || !m_data.longData || m_data.longSize < sizeof(SongWaveRecord))
    return nullptr;
  return reinterpret_cast<const SongWaveRecord*>(m_data.longData);
}

} // namespace song
