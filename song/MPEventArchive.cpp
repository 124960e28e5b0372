/*
 * Carries events between three forms: archive bytes, player events that own task memory, and the
 * song's records. Each conversion splits the same three ways, testing for a wave first, then the
 * long-data mask, then short data, and the store and load sides must keep the same field order,
 * since the archive holds no field tags. ToMPEvent copies deeply, while SongEventView only borrows
 * pointers, and FromMPEvent builds a song event through such a view.
 */
#include "song/MPEventArchive.h"

#include "platform/archive/CArchive.h"
#include "platform/com/WideText.h"
#include "player/TaskMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace song {

namespace {

void StoreTime(CArchive& ar, std::int64_t value) {
  // High half first: 0x100000005 is written as 1, then 5.
  ar << static_cast<std::int32_t>(value >> 32) << static_cast<std::uint32_t>(value);
}

std::int64_t LoadTime(CArchive& ar) {
  std::int32_t high = 0;
  std::uint32_t low = 0;
  ar >> high >> low;
  // Going through unsigned avoids shifting a negative value; -1 is stored as -1 and 0xFFFFFFFF and
  // comes back as -1.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) | low);
}

} // namespace

void StoreMPEvent(CArchive& ar, const tagMPEVENT& e) {
  ar << static_cast<std::int32_t>(e.rtTime) << e.dwCh << static_cast<std::uint32_t>(e.eStatus);
  if (e.eStatus == MPWAVE) {
    // A null path is written as an empty string, so the reader finds a string here in either case.
    ar << (e.MPWaveFile.pzPath ? com::ToUtf8(e.MPWaveFile.pzPath) : std::string());
    StoreTime(ar, e.MPWaveFile.rtSampleStart);
    StoreTime(ar, e.MPWaveFile.rtSampleEnd);
  } else if (e.eStatus & MPEVENT_LONG_MASK) {
    ar << e.dwSize;
    if (e.dwSize) ar.Write(e.pData, e.dwSize);
  } else {
    ar << e.lLength << e.byPost1 << e.byPost2 << e.byPost3 << e.byPost4;
  }
}

void LoadMPEvent(CArchive& ar, tagMPEVENT& e) {
  // Pass a record that owns nothing: this overwrites its pointers without freeing them.
  e = tagMPEVENT{};
  e.eTimeFormat = MPTIME_MUSIC;
  std::int32_t time = 0;
  std::uint32_t status = 0;
  ar >> time >> e.dwCh >> status;
  e.rtTime = time;
  if (status == MPWAVE) {
    std::string path;
    ar >> path;
    const std::int64_t start = LoadTime(ar);
    const std::int64_t end = LoadTime(ar);
    e.MPWaveFile.pzPath = player::TaskStrDup(com::FromUtf8(path));
    e.MPWaveFile.rtSampleStart = start;
    e.MPWaveFile.rtSampleEnd = end;
    e.eStatus = e.MPWaveFile.pzPath ? MPWAVE : MPNULL;
  } else if (status & MPEVENT_LONG_MASK) {
    std::uint32_t size = 0;
    ar >> size;
    // The size comes from the archive, so it is checked before it decides an allocation.
    ar.EnsureAvailable(size, "player event data");
    auto* data = static_cast<BYTE*>(player::TaskAlloc(size));
    if (!data) {
      // Out of memory: the bytes are skipped and the event becomes empty.
      std::uint8_t chunk[256];
      // Reading past the data keeps the archive at the next event; 600 bytes go as 256, 256 and
      // 88.
      for (std::uint32_t left = size; left;) {
        const std::uint32_t n = std::min<std::uint32_t>(left, sizeof chunk);
        ar.Read(chunk, n);
        left -= n;
      }
      e.eStatus = MPNULL;
      return;
    }
    try {
      if (size) ar.Read(data, size);
    } catch (...) {
      // The record does not own the buffer yet, so nobody else could free it once the exception
      // leaves.
      player::TaskFree(data);
      throw;
    }
    // Size, pointer and status are set only after a complete read, so a failed one leaves no
    // half-filled long event.
    e.dwSize = size;
    e.pData = data;
    e.eStatus = static_cast<_MPEVENT_TYPE>(status);
  } else {
    ar >> e.lLength >> e.byPost1 >> e.byPost2 >> e.byPost3 >> e.byPost4;
    e.eStatus = static_cast<_MPEVENT_TYPE>(status);
  }
}

bool ToMPEvent(const SongEventData& d, std::int64_t timeOffset, tagMPEVENT& e) {
  e = tagMPEVENT{};
  e.eStatus = static_cast<_MPEVENT_TYPE>(d.type);
  e.dwCh = d.channel;
  e.rtTime = d.time + timeOffset;
  e.eTimeFormat = MPTIME_MUSIC;
  if (d.type == MPWAVE) {
    // A missing or too short wave record gives an empty event and still counts as success; false
    // is kept for failed allocations.
    if (!d.longData || d.longSize < sizeof(SongWaveRecord)) {
      e.eStatus = MPNULL;
      return true;
    }
    SongWaveRecord wave;
    // Copied out because the byte buffer need not be aligned for the structure.
    std::memcpy(&wave, d.longData, sizeof wave);
    e.MPWaveFile.pzPath = player::TaskStrDup(wave.path ? wave.path : L"");
    e.MPWaveFile.rtSampleStart = wave.clipStart;
    e.MPWaveFile.rtSampleEnd = wave.clipEnd;
    return e.MPWaveFile.pzPath != nullptr;
  }
  if (d.type & MPEVENT_LONG_MASK) {
    e.dwSize = d.longSize;
    e.pData = static_cast<BYTE*>(player::TaskAlloc(d.longSize));
    if (!e.pData) return false;
    if (d.longSize) std::memcpy(e.pData, d.longData, d.longSize);
    return true;
  }
  e.lLength = d.length;
  e.byPost1 = d.data[0];
  e.byPost2 = d.data[1];
  e.byPost3 = d.data[2];
  e.byPost4 = d.data[3];
  return true;
}

SongEventData SongEventView(const tagMPEVENT& e, std::int32_t time, SongWaveRecord& wave) {
  SongEventData d;
  d.type = e.eStatus;
  d.channel = e.dwCh;
  d.time = time;
  if (e.eStatus == MPWAVE) {
    // Only the path pointer is copied, so the player event must outlive the view as well as
    // `wave`.
    wave = {e.MPWaveFile.pzPath, e.MPWaveFile.rtSampleStart, e.MPWaveFile.rtSampleEnd};
    d.longSize = sizeof wave;
    d.longData = reinterpret_cast<std::uint8_t*>(&wave);
  } else if (e.eStatus & MPEVENT_LONG_MASK) {
    d.longSize = e.dwSize;
    d.longData = e.pData;
  } else {
    d.length = e.lLength;
    d.data[0] = e.byPost1;
    d.data[1] = e.byPost2;
    d.data[2] = e.byPost3;
    d.data[3] = e.byPost4;
  }
  return d;
}

std::unique_ptr<CSongEvent> FromMPEvent(const tagMPEVENT& e, std::int32_t time) {
  // The view points into this local for wave events, so it is valid only until the function
  // returns.
  SongWaveRecord wave{};
  const SongEventData d = SongEventView(e, time, wave);
  std::unique_ptr<CSongEvent> event = NewSongEvent();
  if (!event || !event->SetData(d, false)) return nullptr;
  event->SetTime(time);
  return event;
}

} // namespace song
