#pragma once
// An event list that records what a style player inserts (long data copied), for tests that
// look at the events a section sends; with `keep` false it only counts them (the benchmark).

#include "player/PlayerContract.h"

#include <cstdint>
#include <vector>

namespace arrangertest {

struct RecordedEvent {
  tagMPEVENT event{};
  std::vector<BYTE> data;
};

class RecordingEventList final : public IMPEventList {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MPSetWindow(MPFILTERLIST*, MPFILTERLIST*) override { return E_NOTIMPL; }
  HRESULT MPGetFirst(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetNext(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetPrev(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetEvent(DWORD, tagMPEVENT*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSetEvent(DWORD, const tagMPEVENT*) override { return E_NOTIMPL; }
  HRESULT MPDeleteEvent(DWORD) override { return E_NOTIMPL; }
  HRESULT MPInsertEvent(DWORD, const tagMPEVENT* event) override {
    ++count;
    if (!keep) return S_OK;
    RecordedEvent& recorded = events.emplace_back();
    recorded.event = *event;
    if ((event->eStatus & MPEVENT_LONG_MASK) && event->pData) {
      recorded.data.assign(event->pData, event->pData + event->dwSize);
      recorded.event.pData = nullptr;
    }
    return S_OK;
  }

  /// The notes switched on, in order.
  std::vector<tagMPEVENT> NoteOns() const {
    std::vector<tagMPEVENT> notes;
    for (const RecordedEvent& e : events)
      if (e.event.eStatus == MPNOTE_ON) notes.push_back(e.event);
    return notes;
  }

  std::vector<RecordedEvent> events;
  bool keep = true;
  long count = 0;
};

} // namespace arrangertest
