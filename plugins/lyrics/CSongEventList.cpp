/*
 * Keeps song events in one vector sorted by absolute time, each item owning its own copy of the
 * event's payload. AddEvent copies the payload into task memory, takes a reference on the
 * extension object and only then searches for the slot, so a failure on the way leaves the vector
 * as it was. Chord events are recognised by their leading bytes and sort ahead of other events of
 * the same time. RemoveEvents filters by ids and keeps the order of what remains.
 */
#include "plugins/lyrics/CSongEventList.h"

#include "platform/com/TaskMemory.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

namespace lyrics {

namespace {

// Copies the long data or the wave path of `event` into task memory of `copy`.
bool CopyPayload(const tagMPEVENT& event, tagMPEVENT& copy) {
  // A short event holds its data inside the record, so the plain struct assignment made by the
  // caller has already copied it.
  if (!(event.eStatus & MPEVENT_LONG_MASK)) return true;
  if (event.eStatus & MPWAVE) {
    // The assigned record still holds the source's pointer. Clearing it first means a missing path
    // or a failed allocation leaves no borrowed pointer in the copy.
    copy.MPWaveFile.pzPath = nullptr;
    if (!event.MPWaveFile.pzPath) return true;
    // The count includes the terminating null: a path of 10 characters takes 11 * sizeof(OLECHAR)
    // bytes.
    const std::size_t bytes = (std::wcslen(event.MPWaveFile.pzPath) + 1) * sizeof(OLECHAR);
    auto* path = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
    if (!path) return false;
    std::memcpy(path, event.MPWaveFile.pzPath, bytes);
    copy.MPWaveFile.pzPath = path;
    return true;
  }
  copy.pData = nullptr;
  if (!event.pData || event.dwSize == 0) {
    // Size and pointer are cleared together, so a null pointer never goes with a non-zero size.
    copy.dwSize = 0;
    return true;
  }
  auto* data = static_cast<BYTE*>(CoTaskMemAlloc(event.dwSize));
  if (!data) return false;
  std::memcpy(data, event.pData, event.dwSize);
  copy.pData = data;
  return true;
}

} // namespace

std::string_view SONGEVENTITEM::Data() const {
  if (!(event.eStatus & MPEVENT_LONG_MASK) || (event.eStatus & MPWAVE) || !event.pData) return {};
  return {reinterpret_cast<const char*>(event.pData), event.dwSize};
}

int SONGEVENTITEM::MetaType() const {
  if (!(event.eStatus & MPMETA)) return -1;
  const std::string_view data = Data();
  // The cast to unsigned keeps a type byte of 0x80 or above from turning negative and being
  // confused with the -1 result.
  return data.empty() ? -1 : static_cast<std::uint8_t>(data[0]);
}

std::string_view SONGEVENTITEM::Text() const {
  if (MetaType() < 0) return {};
  // A type of 0 or more proves there is at least one byte, so substr(1) cannot throw; data of only
  // the type byte gives an empty text.
  return Data().substr(1);
}

bool IsChordEventData(std::string_view data) {
  return data.size() >= 4 && static_cast<std::uint8_t>(data[0]) == 0x7F &&
         static_cast<std::uint8_t>(data[1]) == 0x43 && static_cast<std::uint8_t>(data[2]) == 0x7B &&
         static_cast<std::uint8_t>(data[3]) == 0x01;
}

bool CSongEventList::AddEvent(DWORD trackId, DWORD blockId, DWORD eventId,
                              const tagMPEVENT& event, std::int64_t blockStart) {
  try {
    auto item = std::make_unique<SONGEVENTITEM>();
    // For example, a block starting at 1920 with an event at 240 gives an item time of 2160.
    item->time = blockStart + event.rtTime;
    item->trackId = trackId;
    item->blockId = blockId;
    item->eventId = eventId;
    item->event = event;
    item->event.pUnkExtData = nullptr;
    if (!CopyPayload(event, item->event)) {
      item->event.eStatus = MPNULL;  // nothing of the caller's to free
      return false;
    }
    if (event.pUnkExtData) {
      item->event.pUnkExtData = event.pUnkExtData;
      item->event.pUnkExtData->AddRef();
    }
    const std::int64_t time = item->time;
    const bool chord = (item->event.eStatus & MPMETA) && IsChordEventData(item->Data());
    auto isChord = [](const SONGEVENTITEM& other) {
      return (other.event.eStatus & MPMETA) && IsChordEventData(other.Data());
    };
    // With a chord and a lyric both at 480, a new lyric goes after both (upper_bound), while a new
    // chord starts at the first 480 item and steps over the existing chord, landing before the
    // lyric.
    auto at = chord ? std::lower_bound(m_items.begin(), m_items.end(), time,
                                       [](const auto& other, std::int64_t t) { return other->time < t; })
                    : std::upper_bound(m_items.begin(), m_items.end(), time,
                                       [](std::int64_t t, const auto& other) { return t < other->time; });
    if (chord)
      while (at != m_items.end() && (*at)->time == time && isChord(**at)) ++at;
    m_items.insert(at, std::move(item));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CSongEventList::RemoveEvents(DWORD trackId, DWORD blockId, DWORD eventId) {
  auto matches = [](DWORD want, DWORD have) { return want == kAny || want == have; };
  std::erase_if(m_items, [&](const auto& item) {
    return matches(trackId, item->trackId) && matches(blockId, item->blockId) &&
           matches(eventId, item->eventId);
  });
}

} // namespace lyrics
