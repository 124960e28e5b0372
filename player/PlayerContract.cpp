/*
 * Releases what a player event owns, according to its type.
 */
#include "player/PlayerContract.h"

#include "player/TaskMemory.h"

void ClearMPEvent(tagMPEVENT& event) {
  // MPWAVE lies inside MPEVENT_LONG_MASK too, so its test must come first.
  if (event.eStatus == MPWAVE) {
    player::TaskFree(event.MPWaveFile.pzPath);
    event.MPWaveFile.pzPath = nullptr;
  } else if (event.eStatus & MPEVENT_LONG_MASK) {
    player::TaskFree(event.pData);
    event.pData = nullptr;
    event.dwSize = 0;
  }
  if (event.pUnkExtData) {
    event.pUnkExtData->Release();
    event.pUnkExtData = nullptr;
  }
  event.eStatus = MPNULL;
}
