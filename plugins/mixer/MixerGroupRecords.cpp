/*
 * Saves, loads and resets the track map's group records. Each Serialize writes its fields in a
 * fixed order and reads them back in the same order, so a change to one branch needs the same
 * change in the other. A MIDI group's own stream holds only the number of its events;
 * SaveToStorage and LoadFromStorage keep each event in a separate stream, numbered by its place in
 * the vector. Working values such as meterLevel are not stored.
 */
#include "plugins/mixer/MixerGroupRecords.h"

#include "plugins/mixer/MixerStorage.h"
#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"

#include <cstring>
#include <string>

namespace mixer {

IMPLEMENT_SERIAL(CSerialEventInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CMIDIGroupInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CAudioGroupInfo, CMixerObject, kRecordSchema)

namespace {

constexpr DWORD kShortMask = 0xFFF;

// Splits the time into unsigned 32-bit halves, the low one first, and ReadTime joins them again:
// 0x100000002 is stored as 2, then 1. Negative times survive because the bits pass unchanged.
void WriteTime(CArchive& ar, LONGLONG time) {
  ar << static_cast<std::uint32_t>(static_cast<std::uint64_t>(time))
     << static_cast<std::uint32_t>(static_cast<std::uint64_t>(time) >> 32);
}

LONGLONG ReadTime(CArchive& ar) {
  std::uint32_t low = 0, high = 0;
  ar >> low >> high;
  return static_cast<LONGLONG>((std::uint64_t{high} << 32) | low);
}

// The name is part of the stored format; with another one, events already saved would not be
// found.
std::string EventStreamName(std::size_t i) { return "EventInfo" + std::to_string(i); }

}  // namespace

// ---- CSerialEventInfo ------------------------------------------------------------------

void CSerialEventInfo::Reset() {
  time = 0;
  event.Clear();
}

void CSerialEventInfo::Serialize(CArchive& ar) {
  tagMPEVENT& e = event.Event();
  if (ar.IsStoring()) {
    WriteTime(ar, time);
    // The extension reference is not written, so a loaded event has none.
    ar << static_cast<std::uint32_t>(e.eStatus) << e.dwState << e.dwPortID << e.dwCh << e.dwTrackID;
    WriteTime(ar, e.rtTime);
    ar << static_cast<std::uint32_t>(e.eTimeFormat);
    const DWORD status = static_cast<DWORD>(e.eStatus);
    if (status == MPWAVE) {
      // A null path is written as an empty one, because a std::wstring cannot be built from null.
      const std::wstring path = e.MPWaveFile.pzPath ? e.MPWaveFile.pzPath : L"";
      ar << sys::LegacyFromWide(path);
      WriteTime(ar, e.MPWaveFile.rtSampleStart);
      WriteTime(ar, e.MPWaveFile.rtSampleEnd);
    } else if (status & MPEVENT_LONG_MASK) {
      // Without data the size is written as 0 whatever dwSize says, so it matches the bytes that
      // follow.
      const DWORD size = e.pData ? e.dwSize : 0;
      ar << size;
      if (size) ar.Write(e.pData, size);
    } else if (status & kShortMask) {
      ar << e.lLength << e.byPost1 << e.byPost2 << e.byPost3 << e.byPost4;
    }
    return;
  }
  // Clear frees the old payload and sets the kind to 0. The new kind is read into a local and
  // reaches e only when its payload is complete, so a read that throws halfway leaves no event
  // whose kind claims a pointer it does not have.
  event.Clear();
  time = ReadTime(ar);
  std::uint32_t status = 0, format = 0;
  ar >> status >> e.dwState >> e.dwPortID >> e.dwCh >> e.dwTrackID;
  e.rtTime = ReadTime(ar);
  ar >> format;
  e.eTimeFormat = static_cast<_MPTIME_FORMAT>(format);
  if (status == MPWAVE) {
    std::string path;
    ar >> path;
    // Both times are read before the path is duplicated, so a read that throws cannot leak the
    // copy.
    const LONGLONG start = ReadTime(ar);
    const LONGLONG end = ReadTime(ar);
    OLECHAR* wide = player::TaskStrDup(sys::WideFromLegacy(path));
    if (!wide) throw std::bad_alloc();
    e.eStatus = MPWAVE;
    e.MPWaveFile.pzPath = wide;
    e.MPWaveFile.rtSampleStart = start;
    e.MPWaveFile.rtSampleEnd = end;
  } else if (status & MPEVENT_LONG_MASK) {
    // The size comes from the archive, so it goes through ReadBoundedCount before it is used to
    // allocate.
    const DWORD size = ReadBoundedCount(ar, 1, "event data");
    BYTE* data = nullptr;
    if (size) {
      data = static_cast<BYTE*>(player::TaskAlloc(size));
      if (!data) throw std::bad_alloc();
      try {
        ar.Read(data, size);
      } catch (...) {
        // Until e.pData is set nothing else owns the buffer, so it is freed here before the
        // exception goes on.
        player::TaskFree(data);
        throw;
      }
    }
    e.eStatus = static_cast<_MPEVENT_TYPE>(status);
    e.dwSize = size;
    e.pData = data;
  } else {
    // A kind with none of these bits has no payload in the archive, just as on the storing side.
    if (status & kShortMask) ar >> e.lLength >> e.byPost1 >> e.byPost2 >> e.byPost3 >> e.byPost4;
    e.eStatus = static_cast<_MPEVENT_TYPE>(status);
  }
}

// ---- CMIDIGroupInfo --------------------------------------------------------------------

void CMIDIGroupInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << index << channel << guideRole << name << mute << solo << recordArm << volume
       << userVolume << setupSourceName << static_cast<std::int32_t>(events.size());
    return;
  }
  // The count goes to m_storedEventCount, not to events; LoadFromStorage uses it as the upper
  // limit of its loop.
  ar >> index >> channel >> guideRole >> name >> mute >> solo >> recordArm >> volume >>
      userVolume >> setupSourceName >> m_storedEventCount;
}

HRESULT CMIDIGroupInfo::SaveToStorage(IStorage* storage, const char* streamName) {
  if (HRESULT hr = CMixerObject::SaveToStorage(storage, streamName); FAILED(hr)) return hr;
  // Each group keeps its events in a storage of its own: the groups share one parent storage,
  // so event streams side by side would overwrite each other.
  com::ComPtr<IStorage> own = CreateChildStorage(storage, std::string(streamName) + "Events");
  HRESULT hr = S_OK;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!events[i]) continue;
    hr = events[i]->SaveToStorage(own.Get(), EventStreamName(i).c_str());
    if (FAILED(hr)) return E_FAIL;
  }
  return hr;
}

HRESULT CMIDIGroupInfo::LoadFromStorage(IStorage* storage, const char* streamName) {
  m_storedEventCount = 0;
  if (HRESULT hr = CMixerObject::LoadFromStorage(storage, streamName); FAILED(hr)) return hr;
  com::ComPtr<IStorage> own = OpenChildStorage(storage, std::string(streamName) + "Events");
  IStorage* source = own ? own.Get() : storage;
  // The stored count is outside data: an event is only made for a stream that exists.
  for (DWORD i = 0; i < m_storedEventCount; ++i) {
    const std::string name = EventStreamName(i);
    // A missing stream ends the loop without an error: a stored count of 5 with only the first
    // three streams present gives three events and S_OK. A stream that exists but fails to load
    // gives E_FAIL.
    if (!OpenChildStream(source, name)) break;
    auto entry = std::make_unique<CSerialEventInfo>();
    if (FAILED(entry->LoadFromStorage(source, name.c_str()))) return E_FAIL;
    // Loaded entries are appended to those the group already holds.
    events.push_back(std::move(entry));
  }
  return S_OK;
}

void CMIDIGroupInfo::Reset(std::int32_t channelIndex) {
  // Only the channel is taken from the caller; index keeps its value.
  channel = channelIndex;
  std::memset(namedTracks, 0, sizeof(namedTracks));
  std::memset(presentTracks, 0, sizeof(presentTracks));
  guideRole = 6;
  name.clear();
  mute = solo = recordArm = 0;
  volume = 100;
  userVolume = meterLevel = 0;
  ClearEvents();
}

int CMIDIGroupInfo::ClearEvents() {
  // Cleared along with the events, so that no source name stays behind without them.
  setupSourceName.clear();
  events.clear();
  return 1;
}

// ---- CAudioGroupInfo -------------------------------------------------------------------

void CAudioGroupInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << index << trackNumber << channelWord << role << reserved << name << mute << solo
       << recordArm << inputMode << volume;
    return;
  }
  ar >> index >> trackNumber >> channelWord >> role >> reserved >> name >> mute >> solo >>
      recordArm >> inputMode >> volume;
  // The stored value is read only to keep the later fields in step, then dropped.
  reserved = 0;
}

void CAudioGroupInfo::Reset(std::int32_t number) {
  trackNumber = number;
  channelWord = -1;
  namedTrack = 0;
  role = reserved = 0;
  name.clear();
  mute = solo = recordArm = inputMode = 0;
  volume = 101;
}

}  // namespace mixer
