/*
 * Stands in for the player, its output and its event batches, so that the lesson can run without a
 * real sequencer. Parameters are matched by identifier and exact size and kept in plain members
 * that tests set and read directly. The output and the player each guard their state with a mutex,
 * while the event list has none. The list keeps its original events in front and appends
 * insertions behind them; deletions are only marked, so positions stay valid while a client walks
 * the batch.
 */
#include "plugins/lesson/tests/LessonFakePlayer.h"

#include "platform/com/TaskMemory.h"
#include "player/tests/PlayerEvents.h"

#include <cstring>

namespace lessontest {

tagMPEVENT Note(BYTE note, LONGLONG time, LONG length, BYTE velocity, DWORD channel) {
  tagMPEVENT e = player::testing::ShortPlayerEvent(MPNOTE_ON, 0, channel, note, velocity);
  e.rtTime = time;
  e.eTimeFormat = MPTIME_MUSIC;
  e.lLength = length;
  return e;
}

HRESULT FakeOutput::MPOutput(tagMPEVENT* event, _MPASYNC_MODE) {
  // Counted before the check, so tests that switch recording off can still see that something was
  // sent.
  ++count;
  if (!record) return S_OK;
  SentEvent sent{event->eStatus, event->dwPortID, event->dwCh, {}};
  // Long data arrives without its leading F0, which is put back here: a dwSize of 9 gives 10
  // recorded bytes.
  if (event->eStatus & MPEVENT_LONG_MASK) {
    sent.bytes.push_back(0xF0);
    sent.bytes.insert(sent.bytes.end(), event->pData, event->pData + event->dwSize);
  } else {
    sent.bytes = {event->byPost1, event->byPost2};
  }
  std::lock_guard hold(m_lock);
  m_sent.push_back(std::move(sent));
  return S_OK;
}

// Returns a copy, so the caller can go through it while more events arrive.
std::vector<SentEvent> FakeOutput::Sent() {
  std::lock_guard hold(m_lock);
  return m_sent;
}

void FakeOutput::Clear() {
  std::lock_guard hold(m_lock);
  m_sent.clear();
}

LessonFakePlayer::~LessonFakePlayer() {
  // The vector does not free the strings or arrays its raw VARIANT values own.
  for (auto& [key, value] : projectValues) VariantClear(&value);
}

// Takes no lock itself: MPSetParameter calls it with m_lock held, and a std::mutex cannot be
// locked twice by one thread.
void LessonFakePlayer::SetProjectValue(REFGUID key, const VARIANT& value) {
  for (auto& [k, v] : projectValues)
    if (k == key) {
      VariantCopy(&v, &value);
      return;
    }
  VARIANT copy{};
  VariantCopy(&copy, &value);
  // The entry takes over what the local copy owns, so that copy is not cleared.
  projectValues.emplace_back(key, copy);
}

// The pointer leads into the vector and may dangle once a new key is added.
const VARIANT* LessonFakePlayer::ProjectValue(REFGUID key) const {
  for (const auto& [k, v] : projectValues)
    if (k == key) return &v;
  return nullptr;
}

HRESULT LessonFakePlayer::MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) {
  std::lock_guard hold(m_lock);
  if (!value) return E_INVALIDARG;
  if (param == MPPARAM_TRANSPORT && size == 4) {
    *static_cast<DWORD*>(value) = transport;
  } else if (param == MPPARAM_POSITION && size == 16) {
    // Only the first 8 of the 16 bytes are written; the loop likewise fills 16 of its 24.
    std::memcpy(value, &position, 8);
  } else if (param == MPPARAM_LOOP && size == 24) {
    const LONGLONG loop[2] = {loopStart, loopEnd};
    std::memcpy(value, loop, 16);
  } else if (param == MPPARAM_TRANSPOSE && size == 4) {
    *static_cast<LONG*>(value) = transpose;
  } else if (param == MPPARAM_TIME_CONTEXT_ON && size == 4) {
    *static_cast<DWORD*>(value) = thru;
  } else if (param == MPPARAM_PROJECT_VALUE && size == 32) {
    // The 32-byte block holds the key in its first 16 bytes and the value from offset 16.
    GUID key;
    std::memcpy(&key, value, sizeof key);
    const VARIANT* stored = ProjectValue(key);
    if (!stored) return E_FAIL;
    // As the player answers: the value shares the stored string or array, which stays the
    // player's.
    VARIANT* out = reinterpret_cast<VARIANT*>(static_cast<BYTE*>(value) + 16);
    *out = *stored;
    return S_OK;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT LessonFakePlayer::MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) {
  if (!value) return E_INVALIDARG;
  if (param == MPPARAM_PROJECT_VALUE && size == 32) {
    GUID key;
    std::memcpy(&key, value, sizeof key);
    {
      // The lock covers the store only. A sink told by Notify may read parameters, which takes the
      // same mutex and would deadlock if it were still held.
      std::lock_guard hold(m_lock);
      SetProjectValue(key, *reinterpret_cast<const VARIANT*>(static_cast<const BYTE*>(value) + 16));
    }
    tagMPMSG message = InitMPMsg();
    // The key itself serves as the message type, so clients recognise the changed value by its
    // GUID.
    message.guidType = key;
    Notify(message);
    return S_OK;
  }
  std::lock_guard hold(m_lock);
  if (param == MPPARAM_TRANSPORT && size == 4) {
    transport = *static_cast<const DWORD*>(value);
    transportWrites.push_back(transport);
  } else if (param == MPPARAM_POSITION && size == 16) {
    std::memcpy(&position, value, 8);
    locates.push_back(position);
  } else if (param == MPPARAM_TIME_CONTEXT_ON && size == 4) {
    if (thruWriteFails) return E_FAIL;
    thru = *static_cast<const DWORD*>(value) ? 1 : 0;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT LessonFakePlayer::MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) {
  *ticksPerQuarter = 960;
  return S_OK;
}

FakeEventList::FakeEventList(std::vector<tagMPEVENT> events) { Reset(std::move(events)); }

void FakeEventList::Reset(std::vector<tagMPEVENT> events) {
  entries.clear();
  // The spare room also keeps entries from moving, which matters because an inserted record's
  // pData points into its own entry.
  entries.reserve(events.size() + 256);  // inserts during a batch allocate nothing
  for (const tagMPEVENT& e : events) entries.push_back({e});
  m_originalCount = events.size();
  deletes = 0;
}

void FakeEventList::Rewind() {
  // Shrinking drops the insertions and keeps the capacity.
  entries.resize(m_originalCount);
  for (Entry& e : entries) e.deleted = false;
  deletes = 0;
}

// Copied long events still point into the entries, so use them before Reset or Rewind.
std::vector<tagMPEVENT> FakeEventList::Remaining() const {
  std::vector<tagMPEVENT> out;
  for (const Entry& e : entries)
    if (!e.deleted) out.push_back(e.event);
  return out;
}

std::vector<tagMPEVENT> FakeEventList::Inserted() const {
  std::vector<tagMPEVENT> out;
  for (const Entry& e : entries)
    if (e.inserted) out.push_back(e.event);
  return out;
}

// Finds the first kept event from index on that matches the filter. Positions and cursors count
// from one, and cursor 0 means the end: of three events, the first gives position 1 and cursor 2,
// the last position 3 and cursor 0. When nothing matches, it still succeeds, with position 0.
HRESULT FakeEventList::From(std::size_t index, DWORD* position, tagMPEVENT* event, DWORD* cursor,
                            DWORD filter) {
  // Stopping at the original count hides the client's own insertions from its walk.
  for (std::size_t i = index; i < m_originalCount; ++i) {
    const Entry& e = entries[i];
    if (e.deleted || (e.event.eStatus & filter) == 0) continue;
    *event = e.event;
    *position = static_cast<DWORD>(i + 1);
    *cursor = i + 1 < m_originalCount ? static_cast<DWORD>(i + 2) : 0;
    return S_OK;
  }
  *position = 0;
  *cursor = 0;
  return S_OK;
}

HRESULT FakeEventList::MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  return From(0, position, event, cursor, filter);
}

HRESULT FakeEventList::MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  if (*cursor == 0) return E_FAIL;
  return From(*cursor - 1, position, event, cursor, filter);
}

HRESULT FakeEventList::MPInsertEvent(DWORD, const tagMPEVENT* event) {
  // Refusing at full capacity prevents a reallocation, which would leave earlier pData pointers
  // dangling.
  if (entries.size() == entries.capacity()) return E_OUTOFMEMORY;
  Entry e{*event};
  e.inserted = true;
  entries.push_back(e);
  // Long data is the caller's: keep a copy, as a player's batch does.
  Entry& kept = entries.back();
  if (event->eStatus == MPSYS_EX1 && event->pData) {
    if (event->dwSize > kept.data.size()) return E_INVALIDARG;
    std::memcpy(kept.data.data(), event->pData, event->dwSize);
    kept.event.pData = kept.data.data();
  }
  return S_OK;
}

HRESULT FakeEventList::MPDeleteEvent(DWORD position) {
  // Position 0, inserted entries and events already deleted are refused, so each original counts
  // once.
  if (position == 0 || position > m_originalCount || entries[position - 1].deleted) return MPE_NO_ITEM;
  entries[position - 1].deleted = true;
  ++deletes;
  return S_OK;
}

} // namespace lessontest
