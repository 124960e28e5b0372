/*
 * Keeps a list of events in three parallel vectors and lets a client walk and edit it in the
 * middle of the walk. MPGetFirst starts a walk and MPGetNext continues it, both through Walk,
 * which remembers where it stopped so that MPInsertEvent knows where to insert. The caller holds
 * the cursor, and inserts are made up for in it on the next step.
 */
#include "player/tests/FakeEventList.h"

#include "player/TaskMemory.h"
#include "player/tests/PlayerEvents.h"

#include <algorithm>
#include <cstring>

namespace player::testing {

namespace {
/// The bytes a long event points at, empty for a short one.
std::vector<BYTE> LongBytes(const tagMPEVENT& event) {
  if (!(event.eStatus & MPEVENT_LONG_MASK) || !event.pData) return {};
  return {event.pData, event.pData + event.dwSize};
}
} // namespace

void FakeEventList::Add(const tagMPEVENT& e, std::vector<BYTE> bytes, std::size_t at) {
  // The default `at` is the largest size_t, so the clamp turns it into an append. All three
  // vectors must grow at the same index, or bytes and deletion marks would belong to the wrong
  // events.
  at = std::min(at, events.size());
  events.insert(events.begin() + static_cast<std::ptrdiff_t>(at), e);
  data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), std::move(bytes));
  deleted.insert(deleted.begin() + static_cast<std::ptrdiff_t>(at), false);
}

void FakeEventList::Clear() {
  events.clear();
  data.clear();
  deleted.clear();
}

void FakeEventList::AddControl(DWORD port, DWORD channel, BYTE controller, BYTE value) {
  Add(ShortPlayerEvent(MPCNTRL_CHNG, port, channel, controller, value));
}

void FakeEventList::AddSysEx(DWORD port, std::vector<BYTE> bytes) {
  tagMPEVENT e{};
  e.eStatus = MPSYS_EX1;
  e.dwPortID = port;
  e.dwSize = static_cast<DWORD>(bytes.size());
  Add(e, std::move(bytes));
}

std::vector<DWORD> FakeEventList::FilteredPorts() const {
  if (!portFilter || !portFilter->pItems) return {};
  return {portFilter->pItems, portFilter->pItems + portFilter->cItems};
}

HRESULT FakeEventList::MPSetWindow(MPFILTERLIST* ports, MPFILTERLIST*) {
  portFilter = ports;
  return S_OK;
}

HRESULT FakeEventList::MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  *cursor = 0;
  m_inserted = 0;
  return Walk(position, event, cursor, filter);
}

HRESULT FakeEventList::MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  return Walk(position, event, cursor, filter);
}

HRESULT FakeEventList::MPSetEvent(DWORD position, const tagMPEVENT* event) {
  if (position == 0 || position > events.size()) return MPE_NO_ITEM;
  events[position - 1] = *event;
  // Into the bytes already held: rewriting an event allocates nothing, as in the player.
  if ((event->eStatus & MPEVENT_LONG_MASK) && event->pData)
    data[position - 1].assign(event->pData, event->pData + event->dwSize);
  return S_OK;
}

HRESULT FakeEventList::MPInsertEvent(DWORD, const tagMPEVENT* event) {
  // m_cursor is the index just behind the event last handed out. Moving it on after each insert
  // keeps several inserts in the order they were made.
  Add(*event, LongBytes(*event), m_cursor);
  ++m_cursor;
  ++m_inserted;  // the walk goes on behind the inserted events
  return S_OK;
}

HRESULT FakeEventList::MPDeleteEvent(DWORD position) {
  if (position == 0 || position > events.size() || deleted[position - 1]) return MPE_NO_ITEM;
  // The entry is only marked, because erasing it would shift the positions and cursors that the
  // caller still holds.
  deleted[position - 1] = true;
  ++deletions;
  return S_OK;
}

// Skips what was inserted since the last step. With events A, B, C, the first step hands out A and
// leaves cursor 1; inserting X puts it at index 1, and the next step starts at 2 and hands out B
// as position 3. The end of the list is S_OK with position 0, not an error.
HRESULT FakeEventList::Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  *cursor += m_inserted;
  m_inserted = 0;
  for (DWORD i = *cursor; i < events.size(); ++i) {
    if (deleted[i] || !(events[i].eStatus & filter)) continue;
    *event = events[i];
    if (events[i].eStatus & MPEVENT_LONG_MASK) {
      // The stored pData may point at a buffer its caller has since freed, so a long event always
      // gets a fresh copy from `data`. The extra byte keeps the request above zero for empty data.
      event->pData = static_cast<BYTE*>(TaskAlloc(data[i].size() + 1));
      if (!data[i].empty()) std::memcpy(event->pData, data[i].data(), data[i].size());
      event->dwSize = static_cast<DWORD>(data[i].size());
    }
    *position = i + 1;
    *cursor = i + 1;
    m_cursor = i + 1;
    return S_OK;
  }
  *position = 0;
  *cursor = static_cast<DWORD>(events.size());
  return S_OK;
}

} // namespace player::testing
