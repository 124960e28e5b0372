#pragma once
// Event builders for tests of code that sends or reads player events.

#include "player/PlayerContract.h"

namespace player::testing {

/// A short player event as plug-ins send it: `type` on song port `port` and `channel` with up
/// to three data bytes; every other field is zero. Tests set time or length where they matter.
inline tagMPEVENT ShortPlayerEvent(_MPEVENT_TYPE type, DWORD port, DWORD channel, BYTE data1, BYTE data2 = 0,
                                   BYTE data3 = 0) {
  tagMPEVENT e{};
  e.eStatus = type;
  e.dwPortID = port;
  e.dwCh = channel;
  e.byPost1 = data1;
  e.byPost2 = data2;
  e.byPost3 = data3;
  return e;
}

} // namespace player::testing
