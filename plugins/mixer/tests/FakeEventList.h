#pragma once
// An event list of the player's queues over a vector: positions are 1-based indexes, 0 ends
// a walk; deleted events are skipped. Long events hand out task-allocated copies of their
// bytes, as the player's lists do; inserted events go behind the walk's current event.
#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"
#include "player/TaskMemory.h"
#include "player/tests/PlayerEvents.h"

#include <cstring>

#include <vector>

namespace mixertest {

class FakeEventList final : public com::ComObject<IMPEventList> {
 public:
  std::vector<tagMPEVENT> events;
  std::vector<std::vector<BYTE>> data;  ///< the bytes of long events
  std::vector<bool> deleted;
  int deletions = 0;

  /// Adds a control change.
  void AddControl(DWORD port, DWORD channel, BYTE controller, BYTE value) {
    Add(player::testing::ShortPlayerEvent(MPCNTRL_CHNG, port, channel, controller, value), {});
  }

  /// Adds an event of any kind; a long one with `bytes`.
  void Add(const tagMPEVENT& e, std::vector<BYTE> bytes, std::size_t at = static_cast<std::size_t>(-1)) {
    at = std::min(at, events.size());
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(at), e);
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), std::move(bytes));
    deleted.insert(deleted.begin() + static_cast<std::ptrdiff_t>(at), false);
  }

  void AddSysEx(DWORD port, std::vector<BYTE> bytes) {
    tagMPEVENT e{};
    e.eStatus = MPSYS_EX1;
    e.dwPortID = port;
    e.dwSize = static_cast<DWORD>(bytes.size());
    Add(e, std::move(bytes));
  }

  /// The port filter last handed over: kept, as the player's lists keep it.
  const MPFILTERLIST* portFilter = nullptr;
  /// The ports the kept filter names, read now.
  std::vector<DWORD> FilteredPorts() const {
    if (!portFilter || !portFilter->pItems) return {};
    return {portFilter->pItems, portFilter->pItems + portFilter->cItems};
  }

  HRESULT MPSetWindow(MPFILTERLIST* ports, MPFILTERLIST*) override {
    portFilter = ports;
    return S_OK;
  }
  HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override {
    *cursor = 0;
    m_inserted = 0;
    return Walk(position, event, cursor, filter);
  }
  HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override {
    return Walk(position, event, cursor, filter);
  }
  HRESULT MPGetPrev(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetEvent(DWORD, tagMPEVENT*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSetEvent(DWORD position, const tagMPEVENT* event) override {
    if (position == 0 || position > events.size()) return MPE_NO_ITEM;
    events[position - 1] = *event;
    if (event->eStatus & MPEVENT_LONG_MASK) data[position - 1].assign(event->pData, event->pData + event->dwSize);
    return S_OK;
  }
  HRESULT MPInsertEvent(DWORD, const tagMPEVENT* event) override {
    std::vector<BYTE> bytes;
    if (event->eStatus & MPEVENT_LONG_MASK) bytes.assign(event->pData, event->pData + event->dwSize);
    Add(*event, std::move(bytes), m_cursor);
    ++m_cursor;
    ++m_inserted;  // the walk goes on behind the inserted events
    return S_OK;
  }
  HRESULT MPDeleteEvent(DWORD position) override {
    if (position == 0 || position > events.size() || deleted[position - 1]) return MPE_NO_ITEM;
    deleted[position - 1] = true;
    ++deletions;
    return S_OK;
  }

 private:
  std::size_t m_cursor = 0;
  DWORD m_inserted = 0;

  HRESULT Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
    *cursor += m_inserted;
    m_inserted = 0;
    for (DWORD i = *cursor; i < events.size(); ++i) {
      if (deleted[i] || !(events[i].eStatus & filter)) continue;
      *event = events[i];
      if (events[i].eStatus & MPEVENT_LONG_MASK) {
        event->pData = static_cast<BYTE*>(player::TaskAlloc(data[i].size() + 1));
        std::memcpy(event->pData, data[i].data(), data[i].size());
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
};

}  // namespace mixertest
