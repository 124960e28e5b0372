/*
 * Manages the memory behind an event's record: the long-data buffer and, for a wave event, the
 * path string whose pointer lies inside that buffer. The event owns both, and FreeLongData decides
 * from the type and size in the record whether there is a path to free. Type and buffer must
 * therefore change in the right order, which shapes SetData and the loading half of Serialize.
 * Copies are deep, so two events never share a buffer or a path.
 */
#include "song/CSongEvent.h"

#include "platform/archive/CArchive.h"
#include "platform/com/WideText.h"
#include "player/TaskMemory.h"
#include "song/EventKinds.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <cwchar>
#include <new>

namespace song {

CSongEvent::~CSongEvent() { FreeLongData(); }

void SetEventAllocationHook(EventAllocationHook hook) { detail::g_eventAllocationHook.store(hook); }

std::unique_ptr<CSongEvent> NewSongEvent() {
  if (!detail::EventAllocationAllowed()) return nullptr;
  return std::unique_ptr<CSongEvent>(new (std::nothrow) CSongEvent);
}

void CSongEvent::FreeLongData() {
  if (m_data.longData) {
    // The path goes before the buffer that holds its pointer. The type must still be the one the
    // buffer was filled under.
    if (m_data.type == MPWAVE && m_data.longSize >= sizeof(SongWaveRecord)) {
      SongWaveRecord wave;
      std::memcpy(&wave, m_data.longData, sizeof wave);
      player::TaskFree(wave.path);
    }
    delete[] m_data.longData;
  }
  // Cleared so that a later call, such as the destructor's, does not free the same buffer again.
  m_data.longData = nullptr;
  m_data.longSize = 0;
}

bool CSongEvent::CopyFrom(const CSongEvent& other) {
  if (&other == this) return true;
  if (!SetData(other.m_data, true)) return false;  // the long data and wave path, copied
  // The full assignment below also brings in the other event's buffer pointer. Without putting
  // this event's own pointer and size back, both events would free the same buffer and this one's
  // copy would leak.
  std::uint8_t* const longData = m_data.longData;
  const std::uint32_t longSize = m_data.longSize;
  m_data = other.m_data;  // and every other field as it stands
  m_data.longData = longData;
  m_data.longSize = longSize;
  return true;
}

namespace {

/// A new long-data buffer of `size` bytes (at least one), or null when memory runs out.
std::uint8_t* NewLongBuffer(std::uint32_t size) {
  return detail::EventAllocationAllowed() ? new (std::nothrow) std::uint8_t[size ? size : 1] : nullptr;
}

} // namespace

// The old data goes first, so a failure leaves the event without any, unlike SetData, which
// allocates before it frees. The new bytes are uninitialised and the caller has to fill them.
bool CSongEvent::AllocLongData(std::uint32_t size) {
  FreeLongData();
  std::uint8_t* buffer = NewLongBuffer(size);
  if (!buffer) return false;
  m_data.longData = buffer;
  m_data.longSize = size;
  return true;
}

// Takes ownership of `buffer`, which must come from new[] because FreeLongData uses delete[].
// Callers set the new type only afterwards, as the old one still decides whether the old buffer's
// path is freed.
void CSongEvent::AdoptLongData(std::uint8_t* buffer, std::uint32_t size) {
  FreeLongData();
  m_data.longData = buffer;
  m_data.longSize = size;
}

bool CSongEvent::SetData(const SongEventData& src, bool withExtension) {
  // `src` may be this event's own record (a caller that edits a copy of Data()): its long
  // data is copied into a new buffer before the old one is freed.
  if (IsShortType(src.type)) {
    // Set aside because the full assignment below would overwrite it; the extension of `src` is
    // taken at the end, and only on request.
    const SongEventExtension ext = m_data.ext;
    const SongEventData copy = src;
    FreeLongData();
    m_data = copy;
    m_data.ext = ext;
    // A short record never carries long data; a pointer left in one belongs to someone else.
    m_data.longSize = 0;
    m_data.longData = nullptr;
  } else if (IsLongType(src.type)) {
    std::uint8_t* buffer = NewLongBuffer(src.longSize);
    if (!buffer) return false;
    if (src.longSize) std::memcpy(buffer, src.longData, src.longSize);
    // If `src` is this event's own record, AdoptLongData changes it, so its fields are read out
    // first.
    const SongEventData fields = src;
    AdoptLongData(buffer, fields.longSize);
    m_data.time = fields.time;
    m_data.channel = fields.channel;
    m_data.type = fields.type;
  } else if (src.type == MPWAVE) {
    if (!src.longData || src.longSize < sizeof(SongWaveRecord)) return false;
    SongWaveRecord wave;
    std::memcpy(&wave, src.longData, sizeof wave);
    // From here wave.path is the copy, which must be freed if a later step fails. A null path is
    // allowed and stays null.
    if (wave.path && !(wave.path = player::TaskStrDup(wave.path))) return false;
    std::uint8_t* buffer = NewLongBuffer(src.longSize);
    if (!buffer) {
      player::TaskFree(wave.path);
      return false;
    }
    std::memcpy(buffer, src.longData, src.longSize);
    // Replaces the source's path pointer, just copied with the block, by the pointer to the copy.
    std::memcpy(buffer, &wave, sizeof wave);
    AdoptLongData(buffer, src.longSize);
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
    // Bytes 4 to 7 hold the duration, low byte first: hex 80 07 00 00 gives 1920.
    return static_cast<std::int32_t>(std::uint32_t{d[4]} | (std::uint32_t{d[5]} << 8) |
                                     (std::uint32_t{d[6]} << 16) | (std::uint32_t{d[7]} << 24));
  }
  return 0;
}

const SongWaveRecord* CSongEvent::Wave() const {
  if (m_data.type != MPWAVE || !m_data.longData || m_data.longSize < sizeof(SongWaveRecord))
    return nullptr;
  // Points into the event's own buffer, so it is valid only until the long data is replaced or
  // freed.
  return reinterpret_cast<const SongWaveRecord*>(m_data.longData);
}

} // namespace song

namespace song {

IMPLEMENT_SERIAL(CSongEvent, CObject, 1)

void CSongEvent::Serialize(CArchive& ar) {
  SongEventData& d = m_data;
  if (ar.IsStoring()) {
    ar << d.time << d.type << d.channel;
    ar.Write(d.data, 4);
    ar << d.length << d.longSize;
    if (const SongWaveRecord* wave = Wave()) {
      // The stored wave record keeps its 32-bit layout; the path follows as a string.
      ar << std::uint32_t{0} << std::uint32_t{0} << wave->clipStart << wave->clipEnd;
      ar.Write(d.longData + sizeof(SongWaveRecord), d.longSize - sizeof(SongWaveRecord));
      ar << (wave->path ? com::ToUtf8(wave->path) : std::string());
    } else if (d.longSize) {
      ar.Write(d.longData, d.longSize);
    }
    // Written field by field in the order in which the loading half reads them; the two sequences
    // must change together.
    ar << static_cast<std::uint32_t>(d.ext.word0);
    ar.Write(d.ext.bytes, 5);
    ar << d.ext.word12 << d.ext.word16 << d.ext.word20;
    return;
  }
  // Has to come before the new type is read, since freeing goes by the type that the old buffer
  // was filled under.
  FreeLongData();
  std::uint32_t longSize = 0;
  ar >> d.time >> d.type >> d.channel;
  ar.Read(d.data, 4);
  ar >> d.length >> longSize;
  if (d.type == MPWAVE && longSize < sizeof(SongWaveRecord))
    throw CArchiveException(CArchiveException::genericException,
                            "wave event data shorter than its 24-byte record", ar.Position());
  if (longSize) {
    ar.EnsureAvailable(longSize, "event long data");
    // MPWAVE is set only once the buffer holds a path of our own.
    const std::uint32_t type = d.type;
    // If a read below throws, the destructor then frees the buffer alone and does not take bytes
    // from the archive for a path pointer.
    d.type = MPNULL;
    if (!AllocLongData(longSize)) throw std::bad_alloc();
    ar.Read(d.longData, longSize);
    if (type == MPWAVE) {
      SongWaveRecord wave{};
      std::uint32_t pointerWords[2];
      std::memcpy(pointerWords, d.longData, 8);
      std::memcpy(&wave.clipStart, d.longData + 8, 8);
      std::memcpy(&wave.clipEnd, d.longData + 16, 8);
      std::string path;
      ar >> path;
      // The stored pointer words are ignored and the path is allocated anew, so a loaded wave has
      // a path pointer even if it was stored with a null one.
      wave.path = player::TaskStrDup(com::FromUtf8(path));
      if (!wave.path) throw std::bad_alloc();
      std::memcpy(d.longData, &wave, sizeof wave);
    }
    d.type = type;
  }
  std::uint32_t word0 = 0;
  ar >> word0;
  d.ext.word0 = static_cast<std::int32_t>(word0);
  ar.Read(d.ext.bytes, 5);
  ar >> d.ext.word12 >> d.ext.word16 >> d.ext.word20;
}

} // namespace song
