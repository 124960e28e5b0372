#pragma once
// Walks the control changes of one of the player's event lists: `visit(event, position)` for
// each, with the event's owned parts released after the visit. A position of 0 ends the list.
// Allocates nothing. E_POINTER without a list, E_FAIL when a step fails.
#include "player/PlayerContract.h"
#include "player/PlayerInterfaces.h"

namespace mixer {

template <class Visit>
HRESULT ForEachControlChange(IMPEventList* list, Visit&& visit) {
  if (!list) return E_POINTER;
  DWORD position = 0, cursor = 0;
  tagMPEVENT event{};
  HRESULT hr = list->MPGetFirst(&position, &event, &cursor, MPCNTRL_CHNG);
  while (hr == S_OK && position != 0) {
    visit(static_cast<const tagMPEVENT&>(event), position);
    ClearMPEvent(event);
    hr = list->MPGetNext(&position, &event, &cursor, MPCNTRL_CHNG);
  }
  ClearMPEvent(event);
  return FAILED(hr) ? E_FAIL : S_OK;
}

}  // namespace mixer
