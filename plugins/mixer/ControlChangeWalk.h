#pragma once
// Walks one of the player's event lists: `visit(event, position)` for each event of the kinds
// in `filter`, with the event's owned parts released after the visit (the visitor may change
// the event first). A position of 0 ends the list. Allocates nothing. E_POINTER without a
// list, E_FAIL when a step fails.
#include "player/PlayerContract.h"
#include "player/PlayerInterfaces.h"

namespace mixer {

template <class Visit>
HRESULT ForEachListEvent(IMPEventList* list, DWORD filter, Visit&& visit) {
  if (!list) return E_POINTER;
  DWORD position = 0, cursor = 0;
  tagMPEVENT event{};
  HRESULT hr = list->MPGetFirst(&position, &event, &cursor, filter);
  while (hr == S_OK && position != 0) {
    visit(event, position);
    ClearMPEvent(event);
    hr = list->MPGetNext(&position, &event, &cursor, filter);
  }
  ClearMPEvent(event);
  return FAILED(hr) ? E_FAIL : S_OK;
}

/// The control changes of the list.
template <class Visit>
HRESULT ForEachControlChange(IMPEventList* list, Visit&& visit) {
  return ForEachListEvent(list, MPCNTRL_CHNG,
                          [&](tagMPEVENT& event, DWORD position) { visit(static_cast<const tagMPEVENT&>(event), position); });
}

}  // namespace mixer
