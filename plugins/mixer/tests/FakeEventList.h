#pragma once
// An event list of the player's queues over a vector: positions are 1-based indexes, 0 ends
// a walk; deleted events are skipped.
#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"

#include <vector>

namespace mixertest {

class FakeEventList final : public com::ComObject<IMPEventList> {
 public:
  std::vector<tagMPEVENT> events;
  std::vector<bool> deleted;
  int deletions = 0;

  /// Adds a control change.
  void AddControl(DWORD port, DWORD channel, BYTE controller, BYTE value) {
    tagMPEVENT e{};
    e.eStatus = MPCNTRL_CHNG;
    e.dwPortID = port;
    e.dwCh = channel;
    e.byPost1 = controller;
    e.byPost2 = value;
    events.push_back(e);
    deleted.push_back(false);
  }

  HRESULT MPSetWindow(MPFILTERLIST*, MPFILTERLIST*) override { return S_OK; }
  HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override {
    *cursor = 0;
    return Walk(position, event, cursor, filter);
  }
  HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override {
    return Walk(position, event, cursor, filter);
  }
  HRESULT MPGetPrev(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetEvent(DWORD, tagMPEVENT*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSetEvent(DWORD, const tagMPEVENT*) override { return E_NOTIMPL; }
  HRESULT MPInsertEvent(DWORD, const tagMPEVENT*) override { return E_NOTIMPL; }
  HRESULT MPDeleteEvent(DWORD position) override {
    if (position == 0 || position > events.size() || deleted[position - 1]) return MPE_NO_ITEM;
    deleted[position - 1] = true;
    ++deletions;
    return S_OK;
  }

 private:
  HRESULT Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
    for (DWORD i = *cursor; i < events.size(); ++i) {
      if (deleted[i] || !(events[i].eStatus & filter)) continue;
      *event = events[i];
      *position = i + 1;
      *cursor = i + 1;
      return S_OK;
    }
    *position = 0;
    *cursor = static_cast<DWORD>(events.size());
    return S_OK;
  }
};

}  // namespace mixertest
