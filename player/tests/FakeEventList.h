#pragma once
// An event list of the player's over a vector, for the tests of every client that reads or
// edits one: positions are 1-based indexes, 0 ends a walk; deleted events are skipped. Long
// events hand out task-allocated copies of their bytes, as the player's lists do; inserted
// events go behind the walk's current event and the walk goes on behind them.

#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"

#include <cstddef>
#include <vector>

namespace player::testing {

class FakeEventList final : public com::ComObject<IMPEventList> {
 public:
  std::vector<tagMPEVENT> events;
  std::vector<std::vector<BYTE>> data;  ///< parallel to events: long data, empty for short kinds
  std::vector<bool> deleted;
  int deletions = 0;

  /// Adds an event of any kind (a long one with `bytes`) before index `at` (default: last).
  void Add(const tagMPEVENT& e, std::vector<BYTE> bytes = {}, std::size_t at = static_cast<std::size_t>(-1));
  /// Removes every event.
  void Clear();
  /// Adds a control change.
  void AddControl(DWORD port, DWORD channel, BYTE controller, BYTE value);
  /// Adds a system-exclusive event of `bytes` on `port`.
  void AddSysEx(DWORD port, std::vector<BYTE> bytes);

  /// The port filter last handed over: kept, as the player's lists keep it.
  const MPFILTERLIST* portFilter = nullptr;
  /// The ports the kept filter names, read now.
  std::vector<DWORD> FilteredPorts() const;

  HRESULT MPSetWindow(MPFILTERLIST* ports, MPFILTERLIST*) override;
  HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetPrev(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetEvent(DWORD, tagMPEVENT*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSetEvent(DWORD position, const tagMPEVENT* event) override;
  HRESULT MPInsertEvent(DWORD, const tagMPEVENT* event) override;
  HRESULT MPDeleteEvent(DWORD position) override;

 private:
  HRESULT Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter);

  std::size_t m_cursor = 0;
  DWORD m_inserted = 0;
};

} // namespace player::testing
